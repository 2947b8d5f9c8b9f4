/*
 * Models the text screen as a grid of cells with a cursor and current colours. Text goes through
 * put(), which stores a cell, steps the cursor and wraps or scrolls through nextRow(). Writes that
 * alter a cell, clears and scrolls raise version_; cursor moves alone don't.
 */
#include "console/screen.h"

#include <algorithm>
#include <stdexcept>

namespace console {

void Screen::clear() {
  cells_.fill(blank());
  row_ = 1;
  col_ = 1;
  wrapped_ = false;
  ++version_;
}

void Screen::setForeground(Colour fg) {
  fg_ = fg;
}

void Screen::setColours(Colour fg, Colour bg) {
  fg_ = fg;
  bg_ = static_cast<Colour>(colourNumber(bg) & 7);
}

void Screen::moveTo(int row, int col) {
  if (row < 1 || row > kRows || col < 1 || col > kCols) {
    throw std::out_of_range("cursor position outside the screen");
  }
  row_ = row;
  col_ = col;
  wrapped_ = false;
}

void Screen::write(std::string_view cp437) {
  for (char c : cp437) put(static_cast<std::uint8_t>(c));
}

void Screen::put(std::uint8_t ch) {
  Cell& cell = cells_[index(row_, col_)];
  const Cell next{ch, colourNumber(fg_), colourNumber(bg_)};
  if (!(cell == next)) {
    cell = next;
    ++version_;
  }
  wrapped_ = false;
  if (++col_ > kCols) {
    col_ = 1;
    nextRow();
    wrapped_ = true;
  }
}

// Text that filled the last column has already moved down, so ending that line only drops the
// flag; a second move would leave an empty row.
void Screen::endLine() {
  if (wrapped_) {
    wrapped_ = false;
    return;
  }
  col_ = 1;
  nextRow();
}

void Screen::nextRow() {
  if (row_ < kRows) {
    ++row_;
    return;
  }
  // Copying forwards is sound here because the destination starts before the source.
  std::copy(cells_.begin() + kCols, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kCols, cells_.end(), blank());
  ++version_;
}

std::string Screen::text(int row, int col, int width) const {
  std::string out;
  for (int c = col; c < col + width && c <= kCols; ++c) out += static_cast<char>(at(row, c).ch);
  return out;
}

}  // namespace console
