/*
 * Sizes one pass's state to its engine at construction, then empties it for reuse without changing
 * those sizes.
 */
#include "core/calc_state.h"

#include "core/engine_facts.h"

// An engine with over 272 exchange rows or a pattern code above 567 raises a Fault here.
CalcState::CalcState(const EngineFacts& engine)
    : exchangeTable(engine.exchangeRowCount), daysOff(-1), patternCount(engine.patternCodeMax) {
  clear();
}

// Any index into daysOff faults after this until sizeDaysOff() gives it slots again.
void CalcState::clear() {
  DayName.fill(std::string());
  exchangeTable.fill(CheckedArray<Count, 5>());
  enteredRuns.fill(0);
  workRuns.fill(0);
  extrasByDay.fill(0);
  offByDay.fill(0);
  weeklyRuns = 0;
  workTotal = 0;
  runCount = 0;
  totalExtras = 0;
  daysOff.dimension(-1);
  patternCount.fill(0);
  splitCount1 = 0;
  splitPercent1 = 0;
  splitCount2 = 0;
  splitPercent2 = 0;
  menuMode = MenuMode::Results;
  builtInPosition = 0;
}
