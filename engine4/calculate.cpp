/*
 * Runs the shared calculation steps with the facts of the 4-day engine.
 */
#include "engine4/calculate.h"

#include "engine4/engine_facts.h"
#include "engine_steps/calculate.h"

namespace engine4 {

void calculate(CalcState& state) {
  engine_steps::calculate(state, facts());
}

}  // namespace engine4
