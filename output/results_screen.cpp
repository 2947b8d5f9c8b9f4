#include "output/results_screen.h"

#include <string>

#include "core/calc_state.h"
#include "output/count_form.h"
#include "output/screen_geometry.h"
#include "output/variant.h"

namespace {

using console::Colour;
using namespace screen_geometry;

// The weekly total stands in the left boxes, the patterns and the run totals
// in the middle ones, the extras in the right ones.
constexpr int kPatternColumn1 = kMiddleTextCol;
constexpr int kRowsPerPatternColumn = kMiddleDividerRow - kListRow;
constexpr int kExtrasColumn = kRightTextCol;

void writeLineAt(console::Screen& screen, int row, int col, const std::string& text) {
  screen.moveTo(row, col);
  screen.writeLine(text);
}

// The weekly total in the left lower box; its first line covers the waiting
// notice exactly.
void drawWeeklyTotal(console::Screen& screen, const CalcState& state) {
  screen.setForeground(Colour::LightGreen);
  writeLineAt(screen, kLowerBoxRow, kLeftTextCol, "Daily runs     ");
  writeLineAt(screen, kLowerBoxRow + 1, kLeftTextCol, "per week:" + countForm(state.weeklyRuns));
}

// Every pattern with runs in ascending code order, four to a column.
void drawPatterns(console::Screen& screen, const CalcState& state, const Variant& variant) {
  screen.setForeground(Colour::LightCyan);
  screen.moveTo(kUpperBoxRow, kPatternColumn1);
  screen.write("Runs by days off:");
  int row = kListRow;
  int col = kPatternColumn1;
  for (int code = variant.engine.patternCodeMin; code <= variant.engine.patternCodeMax; ++code) {
    if (state.patternCount[code] <= 0) continue;
    writeLineAt(screen, row, col, patternEntry(state, variant, code));
    if (++row == kListRow + kRowsPerPatternColumn) {
      row = kListRow;
      col = variant.texts.patternColumn2;
    }
  }
}

void drawRunTotals(console::Screen& screen, const CalcState& state, const Variant& variant) {
  writeLineAt(screen, kLowerBoxRow, kMiddleTextCol,
              std::string(variant.texts.runsLabel) + countForm(state.runCount));
  writeLineAt(screen, kLowerBoxRow + 2, kMiddleTextCol,
              splitEntry(variant.texts.firstSplitLabel, state.splitCount1, state.splitPercent1));
  writeLineAt(screen, kLowerBoxRow + 3, kMiddleTextCol,
              splitEntry(variant.texts.secondSplitLabel, state.splitCount2, state.splitPercent2));
}

// One row per day that has extras, then the total below the divider.
void drawExtras(console::Screen& screen, const CalcState& state) {
  screen.setForeground(Colour::LightRed);
  writeLineAt(screen, kUpperBoxRow, kExtrasColumn, "Extras:");
  int row = kListRow;
  for (int day = 1; day <= 7; ++day) {
    if (state.extrasByDay[day] <= 0) continue;
    writeLineAt(screen, row++, kExtrasColumn, dayEntry(state, day, state.extrasByDay[day]));
  }
  writeLineAt(screen, kLowerBoxRow, kExtrasColumn, "Total");
  writeLineAt(screen, kLowerBoxRow + 1, kExtrasColumn, "extras:" + countForm(state.totalExtras));
}

}  // namespace

void showResults(console::Screen& screen, const CalcState& state, const Variant& variant) {
  drawWeeklyTotal(screen, state);
  drawPatterns(screen, state, variant);
  drawRunTotals(screen, state, variant);
  drawExtras(screen, state);
}
