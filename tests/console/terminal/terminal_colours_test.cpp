#include "console/terminal/terminal_colours.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

namespace {

using console::cellStyle;
using console::chooseColourMode;
using console::ColourMode;
using console::terminalColourOf;

TEST(TerminalColoursTest, ScreenColoursMapToTheTerminalsNumbers) {
  // 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey,
  // and their bright forms, against the terminal's 0 black, 1 red, 2 green,
  // 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int colour = 0; colour < 16; ++colour) {
    EXPECT_EQ(terminalColourOf(colour), expected[colour]) << colour;
  }
}

TEST(TerminalColoursTest, ModeFollowsTheTerminalsColoursAndPairs) {
  struct Case {
    int colours, pairs;
    ColourMode mode;
  };
  for (const Case c : {Case{256, 65536, ColourMode::Sixteen}, Case{16, 256, ColourMode::Sixteen},
                       Case{16, 64, ColourMode::EightBold}, Case{8, 64, ColourMode::EightBold},
                       Case{8, 63, ColourMode::Monochrome}, Case{0, 0, ColourMode::Monochrome}}) {
    EXPECT_EQ(chooseColourMode(c.colours, c.pairs), c.mode) << c.colours << " " << c.pairs;
  }
}

TEST(TerminalColoursTest, BrightForegroundsShowAsBrightOrBold) {
  // Light red (12) on background 12, kept as red (4).
  const auto sixteen = cellStyle(12, 12 & 7, ColourMode::Sixteen, 256);
  EXPECT_EQ(sixteen.fg, 9);
  EXPECT_EQ(sixteen.bg, 1);
  EXPECT_FALSE(sixteen.bold);
  const auto eight = cellStyle(12, 4, ColourMode::EightBold, 64);
  EXPECT_EQ(eight.fg, 1);
  EXPECT_TRUE(eight.bold);
  const auto mono = cellStyle(15, 4, ColourMode::Monochrome, 0);
  EXPECT_TRUE(mono.bold);
  EXPECT_TRUE(mono.reverse);
  EXPECT_FALSE(cellStyle(7, 0, ColourMode::Monochrome, 0).reverse);
}

// Every pair of terminal colours gets its own pair number, within what the
// terminal has, and screen colours drawn in the same terminal colours (a
// bright foreground shown bold) share that number.
TEST(TerminalColoursTest, PairsAreDistinctAndFitTheTerminal) {
  struct Case {
    ColourMode mode;
    int pairs;
    std::size_t distinct;
  };
  for (const Case c : {Case{ColourMode::Sixteen, 256, 128}, Case{ColourMode::EightBold, 256, 64},
                       Case{ColourMode::EightBold, 64, 64}}) {
    std::set<int> numbers;
    std::map<std::pair<int, int>, int> pairOf;  // terminal colours and their pair
    for (int bg = 0; bg < 8; ++bg) {
      for (int fg = 0; fg < 16; ++fg) {
        const auto style = cellStyle(fg, bg, c.mode, c.pairs);
        EXPECT_LT(style.pair, c.pairs);
        EXPECT_GE(style.pair, 0);
        const int first = pairOf.try_emplace({style.fg, style.bg}, style.pair).first->second;
        EXPECT_EQ(style.pair, first) << "fg " << fg << " bg " << bg;
        numbers.insert(style.pair);
      }
    }
    EXPECT_EQ(numbers.size(), c.distinct);
    EXPECT_EQ(pairOf.size(), c.distinct);
  }
  // With only 64 pairs, pair 0 (the terminal's default) is white on black.
  EXPECT_EQ(cellStyle(7, 0, ColourMode::EightBold, 64).pair, 0);
  EXPECT_NE(cellStyle(0, 0, ColourMode::EightBold, 64).pair, 0);
  EXPECT_NE(cellStyle(7, 0, ColourMode::Sixteen, 256).pair, 0);
}

}  // namespace
