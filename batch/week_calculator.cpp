#include "batch/week_calculator.h"

#include <string>

#include "core/builtin_tables.h"

WeekCalculator::WeekCalculator(const Variant& variant)
    : variant_(variant),
      tables_(std::make_unique<CalcState>(variant)),
      state_(std::make_unique<CalcState>(variant)) {
  tables_->clear();
  loadBuiltInTables(*tables_, variant_);
  *state_ = *tables_;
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
  s.DayName = tables_->DayName;
  s.exchangeTable = tables_->exchangeTable;
  s.builtInPosition = tables_->builtInPosition;
  enterWeek(s, week);
  variant_.calculate(s);
  return s;
}
