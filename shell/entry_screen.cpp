#include "shell/entry_screen.h"

#include <string>

#include "core/calc_state.h"
#include "core/variant.h"
#include "output/day_place.h"
#include "output/makers_notice.h"

namespace {

// Code page 437 box-drawing characters.
constexpr char kDoubleH = '\xCD';    // ═
constexpr char kDoubleV[] = "\xBA";  // ║

std::string horizontal(int n) {
  return std::string(n, kDoubleH);
}

// A frame row: the left corner, 22 ═, a joint, 38 ═, a joint, 16 ═, the right corner.
std::string divider(char left, char joint, char right) {
  return left + horizontal(22) + joint + horizontal(38) + joint + horizontal(16) + right;
}

void bar(console::Screen& screen, int row, int col) {
  screen.moveTo(row, col);
  screen.writeLine(kDoubleV);
}

}  // namespace

int centredColumn(int width) {
  return (80 - width + 1) / 2 + 1;
}

void drawEntryScreen(console::Screen& screen, const CalcState& state, const Variant& variant) {
  screen.setColours(0, 13);
  screen.moveTo(1, 1);
  screen.writeLine(variant.titleText);

  screen.setColours(15, 0);
  screen.moveTo(2, 1);
  screen.writeLine(divider('\xC9', '\xCB', '\xBB'));  // ╔ ╦ ╗
  for (int row = 3; row <= 13; ++row) {
    for (int col : {1, 24, 63, 80}) bar(screen, row, col);
  }
  screen.moveTo(9, 1);
  screen.writeLine(divider('\xCC', '\xCE', '\xB9'));  // ╠ ╬ ╣
  screen.moveTo(14, 1);
  screen.writeLine(divider('\xCC', '\xCA', '\xB9'));  // ╠ ╩ ╣
  for (int row = 15; row <= 18; ++row) {
    for (int col : {1, 80}) bar(screen, row, col);
  }
  screen.moveTo(19, 1);
  screen.writeLine('\xC8' + horizontal(78) + '\xBC');  // ╚ ╝

  screen.setForeground(14);
  int row = 15;
  for (const std::string& line : makers_notice::screenLines()) {
    screen.moveTo(row++, centredColumn(static_cast<int>(line.size())));
    screen.writeLine(line);
  }

  screen.setForeground(10);
  screen.moveTo(3, 3);
  screen.writeLine("Enter runs per:");
  for (int d = 1; d <= 7; ++d) {
    const DayPlace place = dayPlace(d);
    screen.moveTo(place.row, place.labelCol);
    screen.write(state.DayName[d] + ":");
  }
}
