#pragma once

#include <array>
#include <vector>

#include "core/calc_state.h"
#include "core/count.h"
#include "core/week.h"
#include "output/variant.h"

namespace engine_bench {

using ::Week;

// True when every day is 0..9999 and the week's total is within the variant's
// weekly limit, as the shell accepts it.
bool acceptedWeek(const Week& week, const Variant& variant);

// One calculation state with the built-in tables loaded once, re-used for week
// after week.
//
// How the reset works: the engine reads the typed counts (workRuns, workTotal,
// weeklyRuns) and adds to extrasByDay and patternCount; it overwrites runCount,
// totalExtras, offByDay, the split counts and, when runCount is above 0, the
// split percentages, and dimensions daysOff itself. reset() therefore sets the
// seven typed counts and the two totals, zeroes extrasByDay, offByDay and the
// scalar outputs, and zeroes only the valid pattern codes of the variant (35 or
// 21 entries) instead of all of patternCount: the layout counts valid codes only
// and every exchange row holds valid codes only, so no other entry ever leaves
// 0. The exchange table and the day names are never written by the engine and
// stay loaded. matchesFreshState() checks the whole claim against a state
// prepared from scratch.
class WeekRunner {
 public:
  explicit WeekRunner(const Variant& variant);

  // Puts the week into the state as the shell hands it to the engine.
  void reset(const Week& week);
  // The engine of the variant on the week put in by reset().
  void calculate() { variant_->calculate(state_); }
  // reset(), then the engine's steps one by one; gives back the number of
  // exchange sweeps (the last one without a trade).
  int sweeps(const Week& week);

  // The pattern codes that can hold runs, ascending.
  const std::vector<int>& validCodes() const { return validCodes_; }
  // After a calculation: codes with runs, days with extras.
  int codesWithRuns() const;
  int daysWithExtras() const;

  const CalcState& state() const { return state_; }
  CalcState& state() { return state_; }
  const Variant& variant() const { return *variant_; }

 private:
  const Variant* variant_;
  CalcState state_;
  std::vector<int> validCodes_;
};

// True when calculate() on a reset runner gives exactly what the engine gives
// on a freshly cleared state with the tables loaded and the week typed in: every
// field the engine writes, all of patternCount and the daysOff slots.
bool matchesFreshState(WeekRunner& runner, const Week& week);

}  // namespace engine_bench
