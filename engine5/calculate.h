#pragma once

#include <array>

#include "core/calc_state.h"
#include "core/count.h"

// The 5-day engine: runs of 5 work days and 2 days off.
namespace engine5 {

inline constexpr Count workDaysPerRun = 5;
inline constexpr Count offDaysPerRun = 2;
inline constexpr Count weeklyLimit = 40959;
inline constexpr int patternCodeMin = 12;
inline constexpr int patternCodeMax = 67;
// Days that take the remainder, in turn.
inline constexpr std::array<int, 7> extrasOrder = {3, 2, 4, 1, 5, 6, 7};

// Works out the runs, extras, days off, patterns after the exchanges and the
// split totals of the week in state (typed counts, weeklyRuns = workTotal,
// the built-in tables loaded, everything else 0).
void calculate(CalcState& state);

}  // namespace engine5
