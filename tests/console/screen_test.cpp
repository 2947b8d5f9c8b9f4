#include "console/screen.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using console::Colour;
using console::Screen;

TEST(ScreenTest, WriteLeavesTheCursorAfterTheTextOnTheSameRow) {
  Screen s;
  s.moveTo(5, 7);
  s.write("12");
  EXPECT_EQ(s.text(5, 7, 2), "12");
  EXPECT_EQ(s.cursorRow(), 5);
  EXPECT_EQ(s.cursorCol(), 9);
}

// A text that fills column 80 moves the cursor to the next row by itself;
// ending the line then moves no further, while after a shorter text it does.
TEST(ScreenTest, EndLineAfterAFullRowMovesOneRowOnly) {
  struct Case {
    int length;
    int rowAfter;
  };
  for (const Case c : {Case{80, 21}, Case{79, 21}, Case{81, 22}}) {
    Screen s;
    s.moveTo(20, 1);
    s.writeLine(std::string(c.length, 'x'));
    EXPECT_EQ(s.cursorRow(), c.rowAfter) << c.length;
    EXPECT_EQ(s.cursorCol(), 1) << c.length;
  }
}

TEST(ScreenTest, WritingPastTheLastRowScrollsUpInTheColoursInForce) {
  Screen s;
  s.moveTo(1, 1);
  s.write("top");
  s.moveTo(25, 1);
  s.write("bottom");
  s.setColours(Colour::Cyan, Colour::Red);
  s.endLine();
  EXPECT_EQ(s.text(1, 1, 3), "   ");
  EXPECT_EQ(s.text(24, 1, 6), "bottom");
  EXPECT_EQ(s.at(25, 1), (console::Cell{' ', 3, 4}));
  EXPECT_EQ(s.cursorRow(), 25);
}

TEST(ScreenTest, BackgroundKeepsItsLowThreeBits) {
  Screen s;
  for (const auto& [given, kept] :
       {std::pair{Colour::LightRed, Colour::Red}, std::pair{Colour::LightMagenta, Colour::Magenta},
        std::pair{Colour::LightGrey, Colour::LightGrey}}) {
    s.setColours(Colour::Black, given);
    EXPECT_EQ(s.background(), kept);
  }
  s.setForeground(Colour::Yellow);
  EXPECT_EQ(s.foreground(), Colour::Yellow);
  EXPECT_EQ(s.background(), Colour::LightGrey);
}

TEST(ScreenTest, ClearFillsWithTheColoursInForceAndHomesTheCursor) {
  Screen s;
  s.setColours(Colour::BrightWhite, Colour::Blue);
  s.moveTo(9, 9);
  s.clear();
  EXPECT_EQ(s.at(25, 80), (console::Cell{' ', 15, 1}));
  EXPECT_EQ(s.cursorRow(), 1);
  EXPECT_EQ(s.cursorCol(), 1);
}

// The backend redraws only when the version moved: rewriting the same cells
// must not move it, changing one must.
TEST(ScreenTest, VersionMovesOnlyWhenACellChanges) {
  Screen s;
  s.moveTo(3, 3);
  s.write("ab");
  const auto before = s.version();
  s.moveTo(3, 3);
  s.write("ab");
  EXPECT_EQ(s.version(), before);
  s.moveTo(3, 3);
  s.setForeground(Colour::Green);
  s.write("a");
  EXPECT_GT(s.version(), before);
}

TEST(ScreenTest, CursorOutsideTheScreenIsRefused) {
  Screen s;
  for (const auto& [row, col] :
       {std::pair{0, 1}, std::pair{26, 1}, std::pair{1, 0}, std::pair{1, 81}}) {
    EXPECT_THROW(s.moveTo(row, col), std::out_of_range) << row << "," << col;
  }
}

}  // namespace
