/*
 * Runs the shared calculation steps with the facts of the 5-day engine.
 */
#include "engine5/calculate.h"

#include "engine5/engine_facts.h"
#include "engine_steps/calculate.h"

namespace engine5 {

void calculate(CalcState& state) {
  engine_steps::calculate(state, facts());
}

}  // namespace engine5
