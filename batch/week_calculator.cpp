#include "batch/week_calculator.h"

#include <string>

#include "shell/builtin_tables.h"

WeekCalculator::WeekCalculator(const Variant& variant)
    : variant_(variant), state_(std::make_unique<CalcState>(variant)) {
  state_->clear();
  loadBuiltInTables(*state_, variant_);
}

const CalcState& WeekCalculator::calculate(const Week& week) {
  Count total = 0;
  for (Count n : week) total += n;
  if (total > variant_.weeklyLimit) {
    throw BadWeek("the weekly total " + std::to_string(total) + " exceeds the limit of " +
                  std::to_string(variant_.weeklyLimit));
  }
  CalcState& s = *state_;
  s.clear();
  loadBuiltInTables(s, variant_);
  for (int d = 1; d <= 7; ++d) s.enterDay(d, week[d - 1]);
  s.workTotal = s.weeklyRuns;
  variant_.calculate(s);
  return s;
}
