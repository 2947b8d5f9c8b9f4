/*
 * Prepares a state for the engine; startPass comes first, since its clear would wipe a week
 * already entered.
 */
#include "core/week.h"

#include "core/builtin_tables.h"
#include "core/calc_state.h"

void startPass(CalcState& state, const EngineFacts& engine) {
  state.clear();
  loadBuiltInTables(state, engine);
}

void enterWeek(CalcState& state, const Week& week) {
  for (int d = 1; d <= 7; ++d) state.enterDay(d, week[static_cast<std::size_t>(d - 1)]);
  // Capping lowers workTotal, while weeklyRuns keeps the typed sum from which totalExtras is
  // worked out.
  state.workTotal = state.weeklyRuns;
}
