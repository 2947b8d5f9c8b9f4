/*
 * Each check computes a week into a CalcState, fills a console screen with marker cells, lets
 * showResults draw over it and then compares the whole screen cell by cell. Because the marker
 * covers the screen first, a stray write shows up as surely as a missing or wrongly coloured one.
 * The expected picture is a list of positioned, coloured texts laid over the same marker. The
 * checks also hold the colours that stay in force after drawing.
 */
#include "output/results_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output_fixture.h"
#include "support/results_shown.h"

namespace {

// Green marks the weekly total in the expected items, cyan the runs, patterns and split figures,
// and red the extras.
constexpr int kGreen = kShownGreen, kCyan = kShownCyan, kRed = kShownRed;

using Item = ShownItem;

// The screen holds the items on black and the marker everywhere else.
testing::AssertionResult screenHolds(const console::Screen& screen, const std::vector<Item>& items,
                                     int bg = 0) {
  // Cells are pushed row by row, so the cell at 1-based (row, col) has index (row - 1) * kCols +
  // col - 1; both the overlay and the comparison below rely on this order.
  std::vector<console::Cell> expected;
  for (int row = 1; row <= console::Screen::kRows; ++row) {
    for (int col = 1; col <= console::Screen::kCols; ++col) expected.push_back(markerAt(row, col));
  }
  for (const Item& item : items) {
    for (std::size_t i = 0; i < item.text.size(); ++i) {
      // An item at row 11, column 3 starts at index 10 * kCols + 2. Nothing stops a text at the
      // right edge, so an item must fit in its row. Where items overlap, the later one wins.
      expected[(item.row - 1) * console::Screen::kCols + item.col - 1 + i] =
          console::Cell{static_cast<std::uint8_t>(item.text[i]), static_cast<std::uint8_t>(item.fg),
                        static_cast<std::uint8_t>(bg)};
    }
  }
  testing::AssertionResult result = testing::AssertionSuccess();
  int wrong = 0;
  for (int row = 1; row <= console::Screen::kRows; ++row) {
    for (int col = 1; col <= console::Screen::kCols; ++col) {
      const console::Cell& want = expected[(row - 1) * console::Screen::kCols + col - 1];
      const console::Cell& got = screen.at(row, col);
      if (got == want) continue;
      // Only the first difference replaces the result; assigning again later would throw away the
      // messages already streamed into it.
      if (wrong++ == 0) result = testing::AssertionFailure();
      // Ten cells are described in full and the rest only counted: with 25 differences the message
      // has ten cell lines and then "25 cells differ".
      if (wrong <= 10) {
        result << "\nrow " << row << " col " << col << ": got '" << got.ch << "' fg " << int(got.fg)
               << " bg " << int(got.bg) << ", want '" << want.ch << "' fg " << int(want.fg)
               << " bg " << int(want.bg);
      }
    }
  }
  if (wrong > 0) result << "\n" << wrong << " cells differ";
  return result;
}

// One week with the picture expected for it; the variant is held by reference and must outlive the
// case.
struct WeekCase {
  const char* name;
  const Variant& variant;
  Week week;
  std::vector<Item> items;  // besides the labels
};

}  // namespace

TEST(ResultsScreen, WeeksCellByCell) {
  const Variant& v4 = rotaplan4Variant();
  const Variant& v5 = rotaplan5Variant();
  // The figures follow from the week: 41 a day-total in the 4-day variant is 10 runs and 1 extra,
  // and 6 split runs of 10 give 60 %. Percentages are rounded to nearest, so 1560 of 5461 (28.57)
  // shows as 29, and with no runs they show as 0. Patterns fill rows 5 to 8 at column 26, then go
  // on from row 5 at column 42 for rotaplan4 or 39 for rotaplan5.
  const std::vector<WeekCase> cases = {
      {"rotaplan4, 6 on every day", v4, {6, 6, 6, 6, 6, 6, 6}, sixOnEveryDayResults(4)},
      {"rotaplan5, 6 on every day", v5, {6, 6, 6, 6, 6, 6, 6}, sixOnEveryDayResults(5)},
      {"rotaplan4, all days 0",
       v4,
       {0, 0, 0, 0, 0, 0, 0},
       {{11, 3, "per week: 0 ", kGreen},
        {10, 26, "Total 4-day runs: 0 ", kCyan},
        {12, 26, "2-1 split days off: 0 ( 0 %)", kCyan},
        {13, 26, "1-1-1 split days off: 0 ( 0 %)", kCyan},
        {11, 65, "extras: 0 ", kRed}}},
      {"rotaplan5, all days 0",
       v5,
       {0, 0, 0, 0, 0, 0, 0},
       {{11, 3, "per week: 0 ", kGreen},
        {10, 26, "Total 5-day runs: 0 ", kCyan},
        {12, 26, "Split days off: 0 ( 0 %)", kCyan},
        {13, 26, "Split weekdays off: 0 ( 0 %)", kCyan},
        {11, 65, "extras: 0 ", kRed}}},
      {"rotaplan4, only Monday 3",
       v4,
       {3, 0, 0, 0, 0, 0, 0},
       {{11, 3, "per week: 3 ", kGreen},
        {10, 26, "Total 4-day runs: 0 ", kCyan},
        {12, 26, "2-1 split days off: 0 ( 0 %)", kCyan},
        {13, 26, "1-1-1 split days off: 0 ( 0 %)", kCyan},
        {5, 65, "Mo: 3 ", kRed},
        {11, 65, "extras: 3 ", kRed}}},
      {"rotaplan4, four patterns fill the first column",
       v4,
       {3, 1, 1, 4, 2, 2, 3},
       {{11, 3, "per week: 16 ", kGreen},
        {5, 26, "Mo/Tu/We: 1 ", kCyan},
        {6, 26, "Tu/We/Fr: 1 ", kCyan},
        {7, 26, "Tu/We/Sa: 1 ", kCyan},
        {8, 26, "Fr/Sa/Su: 1 ", kCyan},
        {10, 26, "Total 4-day runs: 4 ", kCyan},
        {12, 26, "2-1 split days off: 2 ( 50 %)", kCyan},
        {13, 26, "1-1-1 split days off: 0 ( 0 %)", kCyan},
        {11, 65, "extras: 0 ", kRed}}},
      {"rotaplan4, the fifth pattern opens the second column",
       v4,
       {4, 2, 3, 2, 1, 4, 4},
       {{11, 3, "per week: 20 ", kGreen},
        {5, 26, "Mo/Tu/Fr: 1 ", kCyan},
        {6, 26, "Tu/We/Th: 1 ", kCyan},
        {7, 26, "Tu/Th/Fr: 1 ", kCyan},
        {8, 26, "We/Th/Fr: 1 ", kCyan},
        {5, 42, "Fr/Sa/Su: 1 ", kCyan},
        {10, 26, "Total 4-day runs: 5 ", kCyan},
        {12, 26, "2-1 split days off: 2 ( 40 %)", kCyan},
        {13, 26, "1-1-1 split days off: 0 ( 0 %)", kCyan},
        {11, 65, "extras: 0 ", kRed}}},
      {"rotaplan4, eight patterns fill both columns",
       v4,
       {4, 9, 5, 5, 7, 9, 2},
       {{11, 3, "per week: 41 ", kGreen},
        {5, 26, "Mo/Tu/Su: 2 ", kCyan},
        {6, 26, "Mo/We/Th: 1 ", kCyan},
        {7, 26, "Mo/We/Su: 1 ", kCyan},
        {8, 26, "Mo/Th/Su: 1 ", kCyan},
        {5, 42, "Mo/Fr/Su: 1 ", kCyan},
        {6, 42, "We/Th/Fr: 1 ", kCyan},
        {7, 42, "We/Th/Su: 2 ", kCyan},
        {8, 42, "Fr/Sa/Su: 1 ", kCyan},
        {10, 26, "Total 4-day runs: 10 ", kCyan},
        {12, 26, "2-1 split days off: 6 ( 60 %)", kCyan},
        {13, 26, "1-1-1 split days off: 0 ( 0 %)", kCyan},
        {5, 65, "Tu: 1 ", kRed},
        {11, 65, "extras: 1 ", kRed}}},
      {"rotaplan5, eight patterns fill both columns",
       v5,
       {6, 9, 8, 9, 9, 9, 7},
       {{11, 3, "per week: 57 ", kGreen},
        {5, 26, "Mo/Tu: 2 ", kCyan},
        {6, 26, "Mo/We: 1 ", kCyan},
        {7, 26, "Mo/Su: 2 ", kCyan},
        {8, 26, "Tu/We: 1 ", kCyan},
        {5, 39, "We/Th: 1 ", kCyan},
        {6, 39, "We/Fr: 1 ", kCyan},
        {7, 39, "Th/Fr: 1 ", kCyan},
        {8, 39, "Sa/Su: 2 ", kCyan},
        {10, 26, "Total 5-day runs: 11 ", kCyan},
        {12, 26, "Split days off: 2 ( 18 %)", kCyan},
        {13, 26, "Split weekdays off: 2 ( 18 %)", kCyan},
        {5, 65, "Tu: 1 ", kRed},
        {6, 65, "We: 1 ", kRed},
        {11, 65, "extras: 2 ", kRed}}},
      {"rotaplan4, five-digit weekly total at the limit",
       v4,
       {3121, 3121, 3121, 3121, 3121, 3121, 3121},
       {{11, 3, "per week: 21847 ", kGreen},
        {5, 26, "Mo/Tu/We: 781 ", kCyan},
        {6, 26, "Mo/Tu/Th: 780 ", kCyan},
        {7, 26, "Mo/We/Th: 780 ", kCyan},
        {8, 26, "Tu/We/Th: 780 ", kCyan},
        {5, 42, "Fr/Sa/Su: 2340 ", kCyan},
        {10, 26, "Total 4-day runs: 5461 ", kCyan},
        {12, 26, "2-1 split days off: 1560 ( 29 %)", kCyan},
        {13, 26, "1-1-1 split days off: 0 ( 0 %)", kCyan},
        {5, 65, "Mo: 1 ", kRed},
        {6, 65, "Tu: 1 ", kRed},
        {7, 65, "We: 1 ", kRed},
        {11, 65, "extras: 3 ", kRed}}},
  };
  for (const WeekCase& c : cases) {
    // The expectations below don't stop the loop, so the name tells which week a failure belongs
    // to.
    SCOPED_TRACE(c.name);
    // State and screen are new for each case, so nothing drawn or computed for one week can carry
    // over into the next.
    CalcState s(c.variant.engine);
    computeWeek(s, c.variant, c.week);
    console::Screen screen;
    // The marker has to go on before the results are drawn, since it would overwrite them
    // afterwards.
    fillWithMarker(screen);
    showResults(screen, s, c.variant);
    EXPECT_TRUE(screenHolds(screen, withResultLabels(c.items)));
    // The red extras are the last thing coloured, and their foreground stays in force after the
    // call.
    EXPECT_EQ(screen.foreground(), console::Colour::LightRed);
    EXPECT_EQ(screen.background(), console::Colour::Black);
  }
}

// Black items in the test above could come from showResults setting black itself; a background
// other than black tells the two apart.
TEST(ResultsScreen, SetsOnlyTheForegroundAndKeepsTheBackgroundInForce) {
  const Variant& v = rotaplan5Variant();
  CalcState s(v.engine);
  computeWeek(s, v, {0, 0, 0, 0, 0, 0, 0});
  console::Screen screen;
  fillWithMarker(screen);
  // Neither colour is one that the results would leave by themselves, so the checks after the call
  // show which of the two was changed.
  screen.setColours(console::Colour::BrightWhite, console::Colour::Green);
  showResults(screen, s, v);
  // The final argument, 2, is the green background now expected behind each item and label instead
  // of the default 0; cells outside them must still hold the marker.
  EXPECT_TRUE(screenHolds(screen,
                          withResultLabels({{11, 3, "per week: 0 ", kGreen},
                                            {10, 26, "Total 5-day runs: 0 ", kCyan},
                                            {12, 26, "Split days off: 0 ( 0 %)", kCyan},
                                            {13, 26, "Split weekdays off: 0 ( 0 %)", kCyan},
                                            {11, 65, "extras: 0 ", kRed}}),
                          2));
  // The bright white set before the call is not restored.
  EXPECT_EQ(screen.foreground(), console::Colour::LightRed);
  EXPECT_EQ(screen.background(), console::Colour::Green);
}
