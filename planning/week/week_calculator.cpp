/*
 * Works out weeks one after another on a single state: what does not depend on the week is
 * prepared once, and each calculation resets the week's figures first.
 */
#include "planning/week/week_calculator.h"

#include <algorithm>
#include <string>

#include "core/builtin_tables.h"
#include "core/fault.h"
#include "core/pattern_codes.h"
#include "engine_steps/calculate.h"

namespace planning {

WeekCalculator::WeekCalculator(const EngineFacts& engine)
    : engine_(engine),
      state_(std::make_unique<CalcState>(engine)),
      plan_(std::make_unique<engine_steps::ExchangePlan>()) {
  state_->clear();
  loadBuiltInTables(*state_, engine_);
  // Planned once the tables are in the state; every calculate reuses this plan.
  engine_steps::planExchange(*state_, *plan_);
  for (int code : pattern_codes::all(engine.offDaysPerRun)) codes_.push_back(code);
  for (int k = 0; k < plan_->codeCount; ++k) codes_.push_back(plan_->codes[k]);
  std::sort(codes_.begin(), codes_.end());
  codes_.erase(std::unique(codes_.begin(), codes_.end()), codes_.end());
}

// The result is the shared state, which the next call overwrites; a week over the limit throws
// before touching it, so the last result stays.
const CalcState& WeekCalculator::calculate(const Week& week) {
  Count total = 0;
  for (Count n : week) total += n;
  if (total > engine_.weeklyLimit) {
    throw BadWeek("the weekly total " + std::to_string(total) + " exceeds the limit of " +
                  std::to_string(engine_.weeklyLimit));
  }
  CalcState& s = *state_;
  Count* entered = s.enteredRuns.data();
  Count* work = s.workRuns.data();
  Count* extras = s.extrasByDay.data();
  Count* off = s.offByDay.data();
  for (int d = 1; d <= 7; ++d) {
    entered[d] = work[d] = week[static_cast<std::size_t>(d - 1)];
    extras[d] = off[d] = 0;
  }
  s.weeklyRuns = s.workTotal = total;
  s.runCount = s.totalExtras = 0;
  s.splitCount1 = s.splitPercent1 = s.splitCount2 = s.splitPercent2 = 0;
  Count* patterns = s.patternCount.data();
  // Only these codes are reset: a pattern counted under a code missing from codes_ would carry its
  // count into the next week.
  for (int code : codes_) patterns[code] = 0;
  engine_steps::calculateCounts(s, engine_, *plan_);
  return s;
}

}  // namespace planning
