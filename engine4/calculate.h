#pragma once

#include <array>

#include "core/calc_state.h"
#include "core/count.h"

// The 4-day engine: runs of 4 work days and 3 days off.
namespace engine4 {

inline constexpr Count workDaysPerRun = 4;
inline constexpr Count offDaysPerRun = 3;
inline constexpr Count weeklyLimit = 21847;
inline constexpr int patternCodeMin = 123;
inline constexpr int patternCodeMax = 567;
// Days that take the remainder, in turn.
inline constexpr std::array<int, 7> extrasOrder = {2, 3, 1, 4, 5, 6, 7};

// Works out the runs, extras, days off, patterns after the exchanges and the
// split totals of the week in state (typed counts, weeklyRuns = workTotal,
// the built-in tables loaded, everything else 0).
void calculate(CalcState& state);

}  // namespace engine4
