/*
 * Scripted keys drive whole runs of the planner, and the screen they leave, with its colours,
 * beeps and cursor, is compared with one built by hand. entryScreen draws the empty form, fields
 * and further at() calls write over it, and expectScreen compares the rows, so the layers must be
 * placed in that order. When the script ends at a prompt, runProgram returns false and the screen
 * stays as it stood there.
 */
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "programs/variants.h"
#include "screen_check.h"
#include "shell/entry_screen.h"
#include "support/results_shown.h"

namespace shell {
namespace {

using Screen25 = std::array<Row, 26>;  // rows 1..25

// The maker's notice on rows 15 to 18; the third line names the program's
// manual page.
std::array<std::string, 4> noticeLines(char days) {
  return {"Copyright (C) 2026 The Restwise developers ■ Restwise Run Planner",
          "Planning of operator runs and days off for transit agencies",
          std::string("Help: man rotaplan") + days +
              ", and README.md shipped with every copy of the program",
          "Report problems to your Restwise maintainer ■ MIT License"};
}

// The width of a line on the screen: one cell per character.
int cells(const std::string& utf8) {
  // Measured after conversion, because ■ is three bytes in UTF-8 but one cell; the raw size would
  // put such a line off centre.
  return static_cast<int>(cp437(utf8).size());
}

// Padded to 80 characters, since a test compares it with the whole of row 20.
const std::string kResultsPrompt =
    "  Press R to run again, P to print, or any other key to return to system        ";
const std::string kErrorPrompt =
    "  Press R to run again or any other key to return to system                     ";

// The entry screen as the planner first sees it: title, frame, notice, labels.
Screen25 entryScreen(char days) {
  Screen25 s;
  s[1].at(1, std::string("  Restwise For ") + days + "-Day Weeks ■ Version 1.0");
  s[2].at(1, "╔" + repeat("═", 22) + "╦" + repeat("═", 38) + "╦" + repeat("═", 16) + "╗");
  // The bars meet the joints of the rules: column 1, 22 cells, 24, 38 cells, 63, 16 cells, 80. Row
  // 9 gets bars too, and the next line replaces all its cells.
  for (int r = 3; r <= 13; ++r) s[r].bars({1, 24, 63, 80});
  s[9].at(1, "╠" + repeat("═", 22) + "╬" + repeat("═", 38) + "╬" + repeat("═", 16) + "╣");
  s[14].at(1, "╠" + repeat("═", 22) + "╩" + repeat("═", 38) + "╩" + repeat("═", 16) + "╣");
  for (int r = 15; r <= 18; ++r) s[r].bars({1, 80});
  s[19].at(1, "╚" + repeat("═", 78) + "╝");
  int r = 15;
  for (const std::string& line : noticeLines(days)) s[r++].at(centredColumn(cells(line)), line);
  s[3].at(3, "Enter runs per:");
  const char* names[] = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};
  // d + 5 puts Monday to Thursday on rows 5 to 8; d + 1 below starts Friday again at row 5, in the
  // second column.
  for (int d = 0; d < 4; ++d) s[d + 5].at(3, std::string(names[d]) + ":");
  for (int d = 4; d < 7; ++d) s[d + 1].at(14, std::string(names[d]) + ":");
  return s;
}

// The seven fields after Enter, as typed texts (five cells each).
void fields(Screen25& s, const std::array<std::string, 7>& shown) {
  // Padding overwrites the whole field. A text may have at most five characters, because the pad
  // length is unsigned and would wrap below zero.
  for (int d = 0; d < 4; ++d) s[d + 5].at(7, shown[d] + std::string(5 - shown[d].size(), ' '));
  for (int d = 4; d < 7; ++d) s[d + 1].at(18, shown[d] + std::string(5 - shown[d].size(), ' '));
}

void expectScreen(const console::Screen& screen, const Screen25& expected) {
  for (int r = 1; r <= 25; ++r) {
    EXPECT_EQ(screen.text(r), expected[r].text()) << "row " << r;
  }
}

// The colours of the entry screen, which stay under the results.
void expectEntryColours(const console::Screen& screen, char days) {
  expectColours(screen, 1, 1, 80, 0, 5);  // background 13 shows as 5
  expectColours(screen, 2, 1, 80, 15, 0);
  expectColours(screen, 19, 1, 80, 15, 0);
  for (int r = 3; r <= 18; ++r) {
    expectColours(screen, r, 1, 1, 15, 0);
    expectColours(screen, r, 80, 1, 15, 0);
  }
  // The inner frame is sampled at one crossing, and the day labels and fields at Monday and
  // Sunday.
  expectColours(screen, 9, 24, 1, 15, 0);
  int row = 15;
  for (const std::string& line : noticeLines(days)) {
    const int width = cells(line);
    expectColours(screen, row++, centredColumn(width), width, 14, 0);
  }
  expectColours(screen, 3, 3, 15, 10, 0);  // "Enter runs per:"
  expectColours(screen, 5, 3, 3, 10, 0);   // "Mo:" and its field
  expectColours(screen, 5, 7, 5, 10, 0);
  expectColours(screen, 7, 14, 3, 10, 0);  // "Su:" and its field
  expectColours(screen, 7, 18, 5, 10, 0);
}

// A week of six on every day: the results screen shows in the entry screen.
struct SixCase {
  const Variant& variant;
  char days;
};

// GoogleTest finds this by argument-dependent lookup to describe a failing case; without it the
// struct would print as raw bytes.
void PrintTo(const SixCase& c, std::ostream* os) {
  *os << c.days << "-day program";
}

class SixOnEveryDay : public testing::TestWithParam<SixCase> {};

TEST_P(SixOnEveryDay, ShowsTheResultsInTheEntryScreen) {
  const SixCase& c = GetParam();
  console::MemoryConsole console;
  typeWeek(console, {"6", "6", "6", "6", "6", "6", "6"});
  EXPECT_FALSE(runProgram(console, c.variant));

  const std::vector<ShownItem> results =
      withResultLabels(sixOnEveryDayResults(static_cast<int>(c.variant.engine.workDaysPerRun)));
  Screen25 s = entryScreen(c.days);
  fields(s, {"6", "6", "6", "6", "6", "6", "6"});
  for (const ShownItem& item : results) s[item.row].at(item.col, item.text);
  s[20].at(1, kResultsPrompt);
  expectScreen(console.screen(), s);

  const console::Screen& screen = console.screen();
  expectEntryColours(screen, c.days);
  for (const ShownItem& item : results) {
    // The byte length serves as the width, so an item's text must have one byte per character.
    expectColours(screen, item.row, item.col, static_cast<int>(item.text.size()), item.fg, 0);
  }
  expectColours(screen, 20, 1, 80, 0, 4);  // background 12 shows as 4
  EXPECT_EQ(console.beeps(), 0);
}

INSTANTIATE_TEST_SUITE_P(Pass, SixOnEveryDay,
                         testing::Values(SixCase{rotaplan4Variant(), '4'},
                                         SixCase{rotaplan5Variant(), '5'}));

TEST(Pass, AllDaysZeroAndOnlyMondayThree) {
  struct Case {
    std::initializer_list<std::string_view> typed;
    std::array<std::string, 7> shown;
    const char* extrasRow5;
    const char* totalExtras;
  };
  // In the first case an empty field, "0", "00" and "0000" all show as "0". In the second,
  // Monday's three runs are too few for one 4-day run, so the total stays 0 and all three become
  // extras.
  for (const Case& c : {Case{{"", "0", "00", "0000", "", "", ""},
                             {"0", "0", "0", "0", "0", "0", "0"},
                             "",
                             "extras: 0 "},
                        Case{{"3", "", "", "", "", "", ""},
                             {"3", "0", "0", "0", "0", "0", "0"},
                             "Mo: 3 ",
                             "extras: 3 "}}) {
    console::MemoryConsole console;
    typeWeek(console, c.typed);
    EXPECT_FALSE(runProgram(console, rotaplan4Variant()));

    Screen25 s = entryScreen('4');
    fields(s, c.shown);
    s[10].at(3, "Daily runs     ").at(26, "Total 4-day runs: 0 ").at(65, "Total");
    s[11]
        .at(3, std::string("per week: ") + (c.shown[0] == "3" ? "3 " : "0 "))
        .at(65, c.totalExtras);
    s[3].at(26, "Runs by days off:").at(65, "Extras:");
    s[5].at(65, c.extrasRow5);
    s[12].at(26, "2-1 split days off: 0 ( 0 %)");
    s[13].at(26, "1-1-1 split days off: 0 ( 0 %)");
    s[20].at(1, kResultsPrompt);
    expectScreen(console.screen(), s);
  }
}

TEST(Pass, WeekAtTheLimitIsAcceptedAndOneOverIsRefused) {
  {
    console::MemoryConsole console;
    // 9999 + 9999 + 1849 = 21847, the highest total the 4-day program takes; the 1850 below makes
    // 21848.
    typeWeek(console, {"9999", "9999", "1849", "", "", "", ""});
    EXPECT_FALSE(runProgram(console, rotaplan4Variant()));
    EXPECT_EQ(console.screen().text(11, 3, 16), "per week: 21847 ");
    EXPECT_EQ(console.screen().text(20), kResultsPrompt);
  }
  console::MemoryConsole console;
  // The script stops after Wednesday, so the refusal has to come at the third day, without waiting
  // for the other four.
  typeWeek(console, {"9999", "9999", "1850"});
  EXPECT_FALSE(runProgram(console, rotaplan4Variant()));

  Screen25 s = entryScreen('4');
  s[5].at(7, "9999 ");
  s[6].at(7, "9999 ");
  s[7].at(7, "1850 ");
  s[10].at(3, "Overflow:");
  s[11].at(3, "Total daily runs");
  s[12].at(3, "per week cannot");
  s[13].at(3, "exceed 21847.");
  s[20].at(1, kErrorPrompt);
  expectScreen(console.screen(), s);
  expectColours(console.screen(), 10, 3, 9, 12, 0);
  expectColours(console.screen(), 13, 3, 13, 12, 0);
  EXPECT_EQ(console.beeps(), 1);
}

TEST(Pass, FiveDayOverflowComesAtTheFifthDayAtTheEarliest) {
  console::MemoryConsole console;
  // Four days of 9999 make 39996, still below the limit of 40959, so the fifth decides: 964 gives
  // 40960 and is refused, 963 gives exactly 40959.
  typeWeek(console, {"9999", "9999", "9999", "9999", "964"});
  EXPECT_FALSE(runProgram(console, rotaplan5Variant()));
  EXPECT_EQ(console.screen().text(13, 3, 13), "exceed 40959.");

  console::MemoryConsole exact;
  typeWeek(exact, {"9999", "9999", "9999", "9999", "963", "", ""});
  EXPECT_FALSE(runProgram(exact, rotaplan5Variant()));
  EXPECT_EQ(exact.screen().text(11, 3, 16), "per week: 40959 ");
}

TEST(Pass, EndingLeavesTheScreenAndRowTwentyBlank) {
  console::MemoryConsole console;
  typeWeek(console, {"6", "6", "6", "6", "6", "6", "6"});
  console.type("q");
  EXPECT_TRUE(runProgram(console, rotaplan4Variant()));
  const console::Screen& screen = console.screen();
  // The results stay on the screen after the end. 42 daily runs hold ten whole 4-day runs, and two
  // of ten is the 20 %.
  EXPECT_EQ(screen.text(12, 26, 29), "2-1 split days off: 2 ( 20 %)");
  EXPECT_EQ(screen.text(20), std::string(80, ' '));
  // The cells of the blanked row are black on black, while the colours left set for later output
  // are bright white on black.
  expectColours(screen, 20, 1, 80, 0, 0);
  EXPECT_EQ(screen.cursorRow(), 20);
  EXPECT_EQ(screen.cursorCol(), 1);
  EXPECT_EQ(screen.foreground(), console::Colour::BrightWhite);
  EXPECT_EQ(screen.background(), console::Colour::Black);
}

TEST(Pass, RunAgainGivesAnEmptyEntryScreenAndFreshResults) {
  console::MemoryConsole console;
  typeWeek(console, {"9999", "9999", "1850"});
  // The pause lets a poll find no key, so Monday's waiting block is drawn before the script ends.
  // Lower-case r here and upper-case R below must both work.
  console.type("r").pause();
  EXPECT_FALSE(runProgram(console, rotaplan4Variant()));
  Screen25 s = entryScreen('4');
  s[5].at(7, "█    ");  // Monday's field is waiting for its digits
  expectScreen(console.screen(), s);
  expectColours(console.screen(), 20, 1, 80, 15, 0);  // cleared in bright white on black

  console::MemoryConsole again;
  typeWeek(again, {"6", "6", "6", "6", "6", "6", "6"});
  again.type("R");
  // An empty week after a full one shows up anything carried over: the total, the extras and the
  // runs on row 5 must start afresh.
  typeWeek(again, {"", "", "", "", "", "", ""});
  EXPECT_FALSE(runProgram(again, rotaplan4Variant()));
  EXPECT_EQ(again.screen().text(11, 3, 12), "per week: 0 ");
  EXPECT_EQ(again.screen().text(5, 26, 12), std::string(12, ' '));
  EXPECT_EQ(again.screen().text(11, 65, 10), "extras: 0 ");
}

TEST(EntryScreen, NoticeLinesAreCentredWithTheOddBlankOnTheLeft) {
  // A width of 74 leaves 6 blanks, 3 on each side, so the text starts in column 4; 69 leaves 11,
  // split as 6 left and 5 right, hence column 7.
  EXPECT_EQ(centredColumn(74), 4);
  EXPECT_EQ(centredColumn(69), 7);
  EXPECT_EQ(centredColumn(59), 12);
  EXPECT_EQ(centredColumn(78), 2);
}

}  // namespace
}  // namespace shell
