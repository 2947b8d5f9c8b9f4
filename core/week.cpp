#include "core/week.h"

#include "core/builtin_tables.h"
#include "core/calc_state.h"

void startPass(CalcState& state, const Variant& variant) {
  state.clear();
  loadBuiltInTables(state, variant);
}

void enterWeek(CalcState& state, const Week& week) {
  for (int d = 1; d <= 7; ++d) state.enterDay(d, week[static_cast<std::size_t>(d - 1)]);
  state.workTotal = state.weeklyRuns;
}
