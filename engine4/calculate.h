#pragma once

#include "core/calc_state.h"

// The 4-day engine: runs of 4 work days and 3 days off.
namespace engine4 {

// Works out the runs, extras, days off, patterns after the exchanges and the
// split totals of the week in state (typed counts, weeklyRuns = workTotal,
// the built-in tables loaded, everything else 0).
void calculate(CalcState& state);

}  // namespace engine4
