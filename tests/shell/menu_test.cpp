/*
 * Tests the run-again menu alone, then through whole program runs. The table gives runAgainMenu
 * one key in each mode and checks the choice, row 20 and the colours left behind. The later tests
 * script complete sessions with runProgram: printing twice, faults thrown from a replaced
 * calculate function, and a fault before the entry screen. There runProgram returns true when a
 * menu key ended the program, and false when the script ran out with the menu still up.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "core/calc_state.h"
#include "core/fault.h"
#include "engine4/calculate.h"
#include "programs/variants.h"
#include "screen_check.h"
#include "shell/run_again_menu.h"

namespace shell {
namespace {

struct MenuCase {
  MenuMode mode;
  console::Key key;
  MenuChoice choice;
};

void PrintTo(const MenuCase& c, std::ostream* os) {
  *os << (c.mode == MenuMode::Results ? "results" : "error") << " menu, key " << int{c.key.ch}
      << "/" << int{c.key.code};
}

class Menu : public testing::TestWithParam<MenuCase> {};

TEST_P(Menu, KeyGivesChoice) {
  const MenuCase& c = GetParam();
  CalcState state(rotaplan4Variant().engine);
  state.menuMode = c.mode;
  console::MemoryConsole console;
  // Pressed before the menu starts, with no pause: unlike the entry field, the menu takes a key
  // that is already waiting.
  console.press(c.key);
  EXPECT_EQ(runAgainMenu(console, state), c.choice);
  const console::Screen& screen = console.screen();
  // Ending blanks the menu row, black on black, and parks the cursor at its start; the other
  // choices leave the menu text standing.
  if (c.choice == MenuChoice::End) {
    EXPECT_EQ(screen.text(20), std::string(80, ' '));
    expectColours(screen, 20, 1, 80, 0, 0);
    EXPECT_EQ(screen.cursorRow(), 20);
    EXPECT_EQ(screen.cursorCol(), 1);
  } else {
    const bool results = c.mode == MenuMode::Results;
    // The two texts are 72 and 59 characters long; the rest of the 80 cells is covered by the
    // colour check only.
    EXPECT_EQ(screen.text(20).substr(0, results ? 72 : 59),
              results ? "  Press R to run again, P to print, or any other key to return to system"
                      : "  Press R to run again or any other key to return to system");
    expectColours(screen, 20, 1, 80, 0, 4);
  }
  if (c.choice != MenuChoice::Print) {
    EXPECT_EQ(screen.foreground(), console::Colour::BrightWhite);
    EXPECT_EQ(screen.background(), console::Colour::Black);
  }
}

using console::charKey;
using console::extendedKey;
constexpr MenuMode R = MenuMode::Results;
constexpr MenuMode E = MenuMode::Error;

// P prints only in Results mode; in Error mode it ends the program like any other key.
// extendedKey('R') shares its number with the letter but is no character, so it ends too.
INSTANTIATE_TEST_SUITE_P(
    BothModes, Menu,
    testing::Values(
        MenuCase{R, charKey('R'), MenuChoice::RunAgain},
        MenuCase{R, charKey('r'), MenuChoice::RunAgain},
        MenuCase{R, charKey('P'), MenuChoice::Print}, MenuCase{R, charKey('p'), MenuChoice::Print},
        MenuCase{R, charKey('q'), MenuChoice::End}, MenuCase{R, charKey(13), MenuChoice::End},
        MenuCase{R, charKey(27), MenuChoice::End}, MenuCase{R, charKey('5'), MenuChoice::End},
        MenuCase{R, extendedKey('R'), MenuChoice::End},
        MenuCase{E, charKey('R'), MenuChoice::RunAgain},
        MenuCase{E, charKey('r'), MenuChoice::RunAgain}, MenuCase{E, charKey('P'), MenuChoice::End},
        MenuCase{E, charKey('p'), MenuChoice::End}, MenuCase{E, extendedKey(72), MenuChoice::End}),
    [](const testing::TestParamInfo<MenuCase>& c) {
      const console::Key key = c.param.key;
      // GoogleTest allows only letters, digits and underscores here, so Enter becomes Char13.
      // Extended keys are tested first, which names extendedKey('R') Extended82, apart from the
      // plain R.
      const std::string name = key.extended()         ? "Extended" + std::to_string(key.code)
                               : std::isalnum(key.ch) ? std::string(1, static_cast<char>(key.ch))
                                                      : "Char" + std::to_string(key.ch);
      // The mode prefix keeps the names unique, since the same key appears in both modes.
      return (c.param.mode == MenuMode::Results ? "Results_" : "Error_") + name;
    });

TEST(Menu, PrintShowsTheSameMenuAgainAndPrintsTheSamePage) {
  console::MemoryConsole console;
  typeWeek(console, {"6", "6", "6", "6", "6", "6", "6"});
  console.type("pP");
  EXPECT_FALSE(runProgram(console, rotaplan4Variant()));
  const auto& lines = console.memoryPrinter().lines();
  // One page is 59 lines. The size must hold before the comparison below, which reads both pages
  // through iterators.
  ASSERT_EQ(lines.size(), 2u * 59u);
  EXPECT_TRUE(std::equal(lines.begin(), lines.begin() + 59, lines.begin() + 59));
  // Seven days of 6 make 42, which is 10 runs of 4 days with 2 left over.
  EXPECT_EQ(lines[29], "         Total 4-day runs: 10 ");
  EXPECT_EQ(console.screen().text(20).substr(0, 40), "  Press R to run again, P to print, or a");
  // 2 of the 10 runs are split, hence 20 %.
  EXPECT_EQ(console.screen().text(12, 26, 29), "2-1 split days off: 2 ( 20 %)");
}

// An engine that faults on a Monday of 13 and calculates every other week.
void faultOnThirteen(CalcState& state) {
  if (state.enteredRuns[1] == 13) throw Fault("injected");
  engine4::calculate(state);
}

TEST(FaultScreen, AFaultShowsErrorAndTheMenuWithoutPrinting) {
  // A copy of the variant, so replacing calculate does not touch the original.
  Variant faulty = rotaplan4Variant();
  faulty.calculate = &faultOnThirteen;
  console::MemoryConsole console;
  typeWeek(console, {"13", "6", "6", "6", "6", "6", "6"});
  console.type("P");  // ends the program: no printing after a fault
  EXPECT_TRUE(runProgram(console, faulty));
  const console::Screen& screen = console.screen();
  // "Error" covers only the five cells from column 3, and the end of the longer text already there
  // stays visible behind it.
  EXPECT_EQ(screen.text(10, 1, 24), cp437("║ Errore wait....      ║"));
  expectColours(screen, 10, 3, 5, 12, 0);
  EXPECT_EQ(screen.text(11, 3, 10), std::string(10, ' '));  // no results
  EXPECT_EQ(console.beeps(), 1);
  EXPECT_TRUE(console.memoryPrinter().lines().empty());
}

// A second fault after a rerun must be caught like the first, with one beep each, and a good week
// must still calculate afterwards. Row 10 then shows results where the error stood.
TEST(FaultScreen, TheHandlerIsArmedAgainInEveryPass) {
  Variant faulty = rotaplan4Variant();
  faulty.calculate = &faultOnThirteen;
  console::MemoryConsole console;
  typeWeek(console, {"13", "", "", "", "", "", ""});
  console.type("r");
  typeWeek(console, {"13", "", "", "", "", "", ""});
  console.type("r");
  typeWeek(console, {"6", "6", "6", "6", "6", "6", "6"});
  EXPECT_FALSE(runProgram(console, faulty));
  EXPECT_EQ(console.beeps(), 2);
  EXPECT_EQ(console.screen().text(10, 3, 15), "Daily runs     ");
  EXPECT_EQ(console.screen().text(10, 26, 21), "Total 4-day runs: 10 ");
  EXPECT_EQ(console.screen().text(20).substr(0, 40), "  Press R to run again, P to print, or a");
}

TEST(FaultScreen, AFaultWhileLoadingTheBuiltInTables) {
  EngineFacts shortFacts = rotaplan5Variant().engine;
  // Four numbers are too few for the exchange table, so loading it faults before any week is asked
  // for.
  shortFacts.exchangeRows = " 12,37,17,23";
  const Variant shortRows{shortFacts, rotaplan5Variant().texts, rotaplan5Variant().calculate};
  console::MemoryConsole console;
  // With no entry field to discard it, this key reaches the error menu and ends the program.
  console.type("x");
  EXPECT_TRUE(runProgram(console, shortRows));
  EXPECT_EQ(console.screen().text(10, 3, 5), "Error");
  EXPECT_EQ(console.screen().text(5, 3, 3), "   ");  // the entry screen was never drawn
}

}  // namespace
}  // namespace shell
