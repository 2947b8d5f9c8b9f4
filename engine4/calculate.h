#pragma once

#include <array>

#include "core/calc_state.h"
#include "core/count.h"
#include "engine_steps/exchange.h"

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

// The same calculation for many weeks in a row, with the exchange rows planned
// once (planExchange on a state with the built-in tables): every field but the
// daysOff slots, which are neither sized nor written.
void calculateCounts(CalcState& state, const engine_steps::ExchangePlan& plan);

}  // namespace engine4
