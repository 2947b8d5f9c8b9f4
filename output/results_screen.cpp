#include "output/results_screen.h"

#include <string>

#include "core/calc_state.h"
#include "core/variant.h"
#include "output/count_form.h"

namespace {

constexpr int kLightGreen = 10;
constexpr int kLightCyan = 11;
constexpr int kLightRed = 12;

// Where the lists of the upper boxes start.
constexpr int kFirstListRow = 5;
constexpr int kPatternColumn1 = 26;
constexpr int kRowsPerPatternColumn = 4;
constexpr int kExtrasColumn = 65;

void writeLineAt(console::Screen& screen, int row, int col, const std::string& text) {
  screen.moveTo(row, col);
  screen.writeLine(text);
}

// The weekly total in the left lower box; its first line covers the waiting
// notice exactly.
void drawWeeklyTotal(console::Screen& screen, const CalcState& state) {
  screen.setForeground(kLightGreen);
  writeLineAt(screen, 10, 3, "Daily runs     ");
  writeLineAt(screen, 11, 3, "per week:" + countForm(state.weeklyRuns));
}

// Every pattern with runs in ascending code order, four to a column.
void drawPatterns(console::Screen& screen, const CalcState& state, const Variant& variant) {
  screen.setForeground(kLightCyan);
  screen.moveTo(3, 26);
  screen.write("Runs by days off:");
  int row = kFirstListRow;
  int col = kPatternColumn1;
  for (int code = variant.patternCodeMin; code <= variant.patternCodeMax; ++code) {
    if (state.patternCount[code] <= 0) continue;
    writeLineAt(screen, row, col, patternEntry(state, variant, code));
    if (++row == kFirstListRow + kRowsPerPatternColumn) {
      row = kFirstListRow;
      col = variant.patternColumn2;
    }
  }
}

void drawRunTotals(console::Screen& screen, const CalcState& state, const Variant& variant) {
  writeLineAt(screen, 10, 26, std::string(variant.runsLabel) + countForm(state.runCount));
  writeLineAt(screen, 12, 26,
              splitEntry(variant.firstSplitLabel, state.splitCount1, state.splitPercent1));
  writeLineAt(screen, 13, 26,
              splitEntry(variant.secondSplitLabel, state.splitCount2, state.splitPercent2));
}

// One row per day that has extras, then the total below the divider.
void drawExtras(console::Screen& screen, const CalcState& state) {
  screen.setForeground(kLightRed);
  writeLineAt(screen, 3, kExtrasColumn, "Extras:");
  int row = kFirstListRow;
  for (int day = 1; day <= 7; ++day) {
    if (state.extrasByDay[day] <= 0) continue;
    writeLineAt(screen, row++, kExtrasColumn, dayEntry(state, day, state.extrasByDay[day]));
  }
  writeLineAt(screen, 10, kExtrasColumn, "Total");
  writeLineAt(screen, 11, kExtrasColumn, "extras:" + countForm(state.totalExtras));
}

}  // namespace

void showResults(console::Screen& screen, const CalcState& state, const Variant& variant) {
  drawWeeklyTotal(screen, state);
  drawPatterns(screen, state, variant);
  drawRunTotals(screen, state, variant);
  drawExtras(screen, state);
}
