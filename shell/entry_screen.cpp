/*
 * Paints the screen on which a week is entered, from the title bar down through the frame to the
 * notice and the day labels. The order of painting counts, because later pieces replace cells of
 * earlier ones. The day names are read from the state, so the built-in tables must be loaded
 * before the screen is drawn.
 */
#include "shell/entry_screen.h"

#include <string>

#include "core/calc_state.h"
#include "output/makers_notice.h"
#include "output/screen_geometry.h"
#include "output/variant.h"
#include "output/variant_texts.h"

namespace shell {

namespace {

using console::Colour;
using namespace screen_geometry;

// Code page 437 box-drawing characters.
constexpr char kDoubleH = '\xCD';    // ═
constexpr char kDoubleV[] = "\xBA";  // ║

// The ═ between two bars of the frame.
std::string between(int leftCol, int rightCol) {
  // The bars' own columns are left out: columns 1 and 5 give three characters.
  return std::string(static_cast<std::size_t>(rightCol - leftCol - 1), kDoubleH);
}

// A frame row across the three columns of boxes: the left corner, ═ up to the
// first joint, the joint, ═ up to the second, the joint, ═ up to the right
// corner.
std::string divider(char left, char joint, char right) {
  return left + between(kFrameLeftCol, kFirstJointCol) + joint +
         between(kFirstJointCol, kSecondJointCol) + joint +
         between(kSecondJointCol, kFrameRightCol) + right;
}

void bar(console::Screen& screen, int row, int col) {
  screen.moveTo(row, col);
  screen.writeLine(kDoubleV);
}

}  // namespace

// The 1 added before halving rounds the left margin up. On 80 columns a width of 31 starts at
// column 26, with 25 blanks before it and 24 after.
int centredColumn(int width) {
  return (console::Screen::kCols - width + 1) / 2 + 1;
}

void drawEntryScreen(console::Screen& screen, const CalcState& state, const Variant& variant) {
  screen.setColours(Colour::Black, Colour::LightMagenta);
  screen.moveTo(kTitleRow, 1);
  std::string title = titleText(variant.texts);
  title.resize(console::Screen::kCols, ' ');  // the bar fills the row
  screen.writeLine(title);

  screen.setColours(Colour::BrightWhite, Colour::Black);
  screen.moveTo(kFrameTopRow, kFrameLeftCol);
  screen.writeLine(divider('\xC9', '\xCB', '\xBB'));  // ╔ ╦ ╗
  // The bars run the whole height of the day boxes, so the middle divider is drawn after them to
  // put its joints over the bars.
  for (int row = kUpperBoxRow; row < kNoticeDividerRow; ++row) {
    for (int col : {kFrameLeftCol, kFirstJointCol, kSecondJointCol, kFrameRightCol}) {
      bar(screen, row, col);
    }
  }
  screen.moveTo(kMiddleDividerRow, kFrameLeftCol);
  screen.writeLine(divider('\xCC', '\xCE', '\xB9'));  // ╠ ╬ ╣
  screen.moveTo(kNoticeDividerRow, kFrameLeftCol);
  screen.writeLine(divider('\xCC', '\xCA', '\xB9'));  // ╠ ╩ ╣
  // The notice box spans the full width, so only the outer bars go on below the ╩ joints.
  for (int row = kNoticeBoxRow; row < kFrameBottomRow; ++row) {
    for (int col : {kFrameLeftCol, kFrameRightCol}) bar(screen, row, col);
  }
  screen.moveTo(kFrameBottomRow, kFrameLeftCol);
  screen.writeLine('\xC8' + between(kFrameLeftCol, kFrameRightCol) + '\xBC');  // ╚ ╝

  screen.setForeground(Colour::Yellow);
  int row = kNoticeBoxRow;
  for (const std::string& line : makers_notice::screenLines(variant.texts.programName)) {
    // In code page 437 a byte is one cell, so the size of the line is its width.
    screen.moveTo(row++, centredColumn(static_cast<int>(line.size())));
    screen.writeLine(line);
  }

  screen.setForeground(Colour::LightGreen);
  screen.moveTo(kUpperBoxRow, kLeftTextCol);
  screen.writeLine("Enter runs per:");
  for (int d = 1; d <= 7; ++d) {
    const DayPlace place = dayPlace(d);
    screen.moveTo(place.row, place.labelCol);
    screen.write(state.DayName[d] + ":");
  }
}

}  // namespace shell
