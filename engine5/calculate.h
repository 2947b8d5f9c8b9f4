#pragma once

#include <array>

#include "core/calc_state.h"
#include "core/count.h"
#include "engine_steps/exchange.h"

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

// The same calculation for many weeks in a row, with the exchange rows planned
// once (planExchange on a state with the built-in tables): every field but the
// daysOff slots, which are neither sized nor written.
void calculateCounts(CalcState& state, const engine_steps::ExchangePlan& plan);

}  // namespace engine5
