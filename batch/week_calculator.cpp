/*
 * Picks the engine by run length and prepares tables, exchange plan and pattern codes once, so
 * that each week only resets its counts and runs the engine. All weeks share one state: the
 * reference that calculate returns shows the new figures after the next call.
 */
#include "batch/week_calculator.h"

#include <algorithm>
#include <string>

#include "core/builtin_tables.h"
#include "core/fault.h"
#include "core/pattern_codes.h"
#include "engine4/calculate.h"
#include "engine5/calculate.h"

WeekCalculator::WeekCalculator(const Variant& variant)
    : variant_(variant),
      state_(std::make_unique<CalcState>(variant)),
      plan_(std::make_unique<engine_steps::ExchangePlan>()) {
  if (variant.workDaysPerRun == engine4::workDaysPerRun) {
    calculateCounts_ = &engine4::calculateCounts;
  } else if (variant.workDaysPerRun == engine5::workDaysPerRun) {
    calculateCounts_ = &engine5::calculateCounts;
  } else {
    throw Fault("no engine for runs of " + std::to_string(variant.workDaysPerRun) + " days");
  }
  state_->clear();
  loadBuiltInTables(*state_, variant_);
  engine_steps::planExchange(*state_, *plan_);
  for (int code : pattern_codes::all(variant.offDaysPerRun)) codes_.push_back(code);
  for (int k = 0; k < plan_->codeCount; ++k) codes_.push_back(plan_->codes[k]);
  // Sorted first because unique drops only neighbouring duplicates, and a code may come from both
  // sources.
  std::sort(codes_.begin(), codes_.end());
  codes_.erase(std::unique(codes_.begin(), codes_.end()), codes_.end());
}

const CalcState& WeekCalculator::calculate(const Week& week) {
  // Checked before the state is touched, so a refused week leaves the last result whole; a total
  // equal to the limit passes.
  Count total = 0;
  for (Count n : week) total += n;
  if (total > variant_.weeklyLimit) {
    throw BadWeek("the weekly total " + std::to_string(total) + " exceeds the limit of " +
                  std::to_string(variant_.weeklyLimit));
  }
  CalcState& s = *state_;
  Count* entered = s.enteredRuns.data();
  Count* work = s.workRuns.data();
  Count* extras = s.extrasByDay.data();
  Count* off = s.offByDay.data();
  for (int d = 1; d <= 7; ++d) {
    // The state counts days from 1, the week from 0: Monday's week[0] goes to entered[1].
    entered[d] = work[d] = week[static_cast<std::size_t>(d - 1)];
    extras[d] = off[d] = 0;
  }
  s.weeklyRuns = s.workTotal = total;
  s.runCount = s.totalExtras = 0;
  s.splitCount1 = s.splitPercent1 = s.splitCount2 = s.splitPercent2 = 0;
  Count* patterns = s.patternCount.data();
  // Counts outside codes_ are not reset here and would carry over into the next week.
  for (int code : codes_) patterns[code] = 0;
  calculateCounts_(s, *plan_);
  return s;
}
