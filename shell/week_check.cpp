/*
 * Reads the daily counts one by one into the calculation state and stops at the first day that
 * takes the running total over the variant's limit. The outcome tells the caller whether the week
 * can be calculated.
 */
#include "shell/week_check.h"

#include "core/calc_state.h"
#include "output/screen_geometry.h"
#include "output/variant.h"
#include "output/variant_texts.h"
#include "shell/entry_field.h"

namespace shell {

using console::Colour;
using screen_geometry::kLeftTextCol;
using screen_geometry::kLowerBoxRow;

WeekOutcome collectWeek(console::Console& console, CalcState& state, const Variant& variant) {
  console::Screen& screen = console.screen();
  for (int d = 1; d <= 7; ++d) {
    const screen_geometry::DayPlace place = screen_geometry::dayPlace(d);
    state.enterDay(d, readDayCount(console, place.row, place.fieldCol));
    // Checked after each day: with a limit of 21847, entries of 9999, 9999 and 1850 overflow on
    // day 3, and days 4 to 7 are not asked for.
    if (state.weeklyRuns > variant.engine.weeklyLimit) {
      console.beep();
      screen.setForeground(Colour::LightRed);
      screen.moveTo(kLowerBoxRow, kLeftTextCol);
      screen.writeLine("Overflow:");
      screen.moveTo(kLowerBoxRow + 1, kLeftTextCol);
      screen.writeLine("Total daily runs");
      screen.moveTo(kLowerBoxRow + 2, kLeftTextCol);
      screen.writeLine("per week cannot");
      screen.moveTo(kLowerBoxRow + 3, kLeftTextCol);
      screen.writeLine(overflowText(variant.engine));
      state.menuMode = MenuMode::Error;
      return WeekOutcome::Overflow;
    }
  }
  state.workTotal = state.weeklyRuns;
  screen.setForeground(Colour::LightRed);
  screen.moveTo(kLowerBoxRow, kLeftTextCol);
  screen.writeLine("Please wait....");
  return WeekOutcome::Accepted;
}

}  // namespace shell
