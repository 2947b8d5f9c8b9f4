#pragma once

#include <array>
#include <map>
#include <string>

#include "console/screen.h"
#include "core/calc_state.h"
#include "output/variant.h"
#include "programs/variants.h"
#include "support/week.h"

// A screen in which every cell but row 25, column 80 (writing there would
// scroll) holds a marker character in marker colours; the colours in force are
// then left at `fg` on black.
inline constexpr console::Cell kMarker{0xB1, 13, 5};

inline void fillWithMarker(console::Screen& screen,
                           console::Colour fg = console::Colour::BrightWhite) {
  screen.setColours(console::Colour::LightMagenta, console::Colour::Magenta);
  for (int row = 1; row <= console::Screen::kRows; ++row) {
    screen.moveTo(row, 1);
    const int width =
        row == console::Screen::kRows ? console::Screen::kCols - 1 : console::Screen::kCols;
    screen.write(std::string(width, static_cast<char>(kMarker.ch)));
  }
  screen.setColours(fg, console::Colour::Black);
}

inline console::Cell markerAt(int row, int col) {
  return row == console::Screen::kRows && col == console::Screen::kCols ? console::Cell{} : kMarker;
}
