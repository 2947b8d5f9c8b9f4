#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/colour.h"

namespace console {

// One character cell: a code page 437 character, the number of its foreground
// colour (0..15) and of its background colour (0..7: the console keeps the low
// three bits). Backends read the numbers; drawing code names a Colour.
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  bool operator==(const Cell&) const = default;
};

// The 80 x 25 text screen: cells, a cursor and the colours in force. Rows and
// columns are 1-based. The write and end-the-line rules live here alone, so
// every backend shows the same screen.
class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  // Every cell blank in the colours in force; the cursor to row 1, column 1.
  void clear();
  // Sets the foreground alone, keeping the background.
  void setForeground(Colour fg);
  // Sets both colours; the background keeps its low three bits.
  void setColours(Colour fg, Colour bg);
  void moveTo(int row, int col);
  // Writes the text at the cursor in the colours in force without ending the
  // line. After column 80 the cursor moves to column 1 of the next row; past
  // row 25 the screen scrolls up one row.
  void write(std::string_view cp437);
  // Moves the cursor to column 1 of the next row, unless the last write
  // filled column 80 and so already moved it there.
  void endLine();
  void writeLine(std::string_view cp437) {
    write(cp437);
    endLine();
  }

  const Cell& at(int row, int col) const { return cells_[index(row, col)]; }
  int cursorRow() const { return row_; }
  int cursorCol() const { return col_; }
  Colour foreground() const { return fg_; }
  Colour background() const { return bg_; }
  // The characters of a row from column `col`, `width` cells wide, as bytes.
  std::string text(int row, int col = 1, int width = kCols) const;
  // Grows by one on every change of a cell; a backend redraws when it moved.
  std::uint64_t version() const { return version_; }

 private:
  static int index(int row, int col) { return (row - 1) * kCols + (col - 1); }
  void put(std::uint8_t ch);
  Cell blank() const { return Cell{' ', colourNumber(fg_), colourNumber(bg_)}; }
  void nextRow();

  std::array<Cell, kRows * kCols> cells_{};
  int row_ = 1;
  int col_ = 1;
  Colour fg_ = Colour::LightGrey;
  Colour bg_ = Colour::Black;
  bool wrapped_ = false;
  std::uint64_t version_ = 0;
};

}  // namespace console
