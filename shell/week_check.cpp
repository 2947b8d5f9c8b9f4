#include "shell/week_check.h"

#include "core/calc_state.h"
#include "core/variant.h"
#include "output/day_place.h"
#include "shell/entry_field.h"

WeekOutcome collectWeek(console::Console& console, CalcState& state, const Variant& variant) {
  console::Screen& screen = console.screen();
  for (int d = 1; d <= 7; ++d) {
    const DayPlace place = dayPlace(d);
    state.enterDay(d, readDayCount(console, place.row, place.fieldCol));
    if (state.weeklyRuns > variant.weeklyLimit) {
      console.beep();
      screen.setForeground(12);
      screen.moveTo(10, 3);
      screen.writeLine("Overflow:");
      screen.moveTo(11, 3);
      screen.writeLine("Total daily runs");
      screen.moveTo(12, 3);
      screen.writeLine("per week cannot");
      screen.moveTo(13, 3);
      screen.writeLine(variant.overflowText);
      state.menuMode = MenuMode::Error;
      return WeekOutcome::Overflow;
    }
  }
  state.workTotal = state.weeklyRuns;
  screen.setForeground(12);
  screen.moveTo(10, 3);
  screen.writeLine("Please wait....");
  return WeekOutcome::Accepted;
}
