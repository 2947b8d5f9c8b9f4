#pragma once

#include <array>
#include <span>
#include <vector>

#include "core/calc_state.h"
#include "core/count.h"
#include "engine_steps/exchange.h"

// The steps that both engines run with their own constants: sizing the runs
// and extras, laying out the days off, and the exchange sweeps.
namespace engine_steps {

// Caps every day at the run count until nothing changes, hands the remainder
// to extras in extrasOrder, sets totalExtras and offByDay, and sizes daysOff.
void sizeRuns(CalcState& state, Count workDaysPerRun, Count offDaysPerRun,
              const std::array<int, 7>& extrasOrder);
// The same without sizing daysOff, for callers that need only the counts.
void sizeRunCounts(CalcState& state, Count workDaysPerRun, const std::array<int, 7>& extrasOrder);

// Writes the off days into the daysOff slots in day order, gives run i the
// slots i, N + i, 2N + i, ... and counts the runs by pattern code.
void layOutDaysOff(CalcState& state, int offDaysPerRun);
// Counts the runs by pattern code as layOutDaysOff lays them out, from where
// each day's block of slots ends, without writing the slots.
void countPatterns(CalcState& state, int offDaysPerRun);

// Applies the exchange rows (1..the last row of exchangeTable) to patternCount, sweep after sweep,
// until a sweep trades nothing. Gives back the number of sweeps, the last one
// without a trade. When trace is given, every trade is appended to it. Plans
// the rows on every call; see exchange.h for the plan and the sweeps.
int exchangePatterns(CalcState& state, std::vector<Trade>* trace = nullptr);

// Whole-number percentage of part in runCount, a half going up.
inline Count percentOfRuns(Count part, Count runCount) {
  return (200 * part + runCount) / (2 * runCount);
}

// The runs of these pattern codes (ascending) together.
inline Count runsWith(const CalcState& state, std::span<const int> codes) {
  if (codes.empty()) return 0;
  const Count* count = state.patternCount.range(codes.front(), codes.back() - codes.front() + 1);
  Count runs = 0;
  for (int code : codes) runs += count[code - codes.front()];
  return runs;
}

}  // namespace engine_steps
