/*
 * Turns the cells of a sheet, given one at a time, into delimited text rows in a queue that is
 * emptied from the front. cell() gathers the cells of the current row and endRow() orders, joins
 * and queues them, so a row's cells must come before its endRow(). Once full_ is set, both drop
 * whatever comes, while fault() still queues its message. The free functions convert stored
 * numbers and column letters.
 */
#include "batch/input/sheet_cells.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "batch/text/quoted_text.h"

namespace batch {

// Text that from_chars does not read to its end comes back unchanged. "5.9999999999999991" is
// within the tolerance of about 6e-9 around 6 and gives "6"; "6.5" is 0.5 away from a whole value
// and stays. "007" misses the short path by its leading zeros and gives "7".
std::string numberOfCell(std::string_view stored) {
  // Digits without a leading zero, fewer than 16: a whole number below
  // 2^53, which a double holds exactly and to_string writes as it stands.
  if (!stored.empty() && stored.size() < 16 && (stored[0] != '0' || stored.size() == 1) &&
      std::all_of(stored.begin(), stored.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::string(stored);
  }
  double value = 0;
  const char* end = stored.data() + stored.size();
  const auto [ptr, ec] = std::from_chars(stored.data(), end, value);
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::string(stored);
  const double whole = std::round(value);
  // A whole value, up to the last bits of a double that a sum of other
  // doubles leaves (0.1 * 60 is 6.000000000000001).
  if (std::fabs(whole) > 1e15 ||
      std::fabs(value - whole) > 1e-9 * std::max(1.0, std::fabs(value))) {
    return std::string(stored);
  }
  return std::to_string(static_cast<long long>(whole) + 0);  // -0 as 0
}

// The letters are digits from 1 to 26 in base 26, less 1 at the end: "AA10" gives 1, then 27, so
// column 26. A reference that does not start with a letter has no column.
std::optional<std::size_t> columnOfReference(std::string_view reference) {
  std::size_t column = 0, letters = 0;
  for (const char c : reference) {
    const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    if (upper < 'A' || upper > 'Z') break;
    // Four letters reach 475254 at most, so the sum cannot overflow.
    if (++letters > 4) return std::nullopt;
    column = column * 26 + static_cast<std::size_t>(upper - 'A' + 1);
  }
  if (letters == 0) return std::nullopt;
  return column - 1;
}

// No digit stands for zero, hence the n - 1 at each step: column 26 starts with n = 27, writes
// 'A', goes on with n = 1 and writes another 'A' in front, "AA".
std::string columnName(std::size_t column) {
  std::string name;
  for (std::size_t n = column + 1; n > 0; n = (n - 1) / 26) {
    name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
  }
  return name;
}

void SheetRows::cell(std::size_t column, std::string_view text, std::size_t repeat) {
  if (full_ || text.empty()) return;
  // The column is tested first, so the subtraction cannot wrap. A cell at column 1020 repeated 10
  // times notes column 1024 as the first beyond the bound and keeps 4 repeats.
  if (column >= kSheetMaxColumns || repeat > kSheetMaxColumns - column) {
    if (!widthSaid_) {
      widthSaid_ = true;
      pendingWide_ = column >= kSheetMaxColumns ? column : kSheetMaxColumns;
    }
    if (column >= kSheetMaxColumns) return;
    repeat = kSheetMaxColumns - column;
  }
  const std::size_t at = cellText_.size();
  cellText_ += text;
  for (std::size_t k = 0; k < repeat; ++k) {
    if (++cellCount_ > kSheetMaxCells) {
      full_ = true;
      return;
    }
    cells_.push_back({column + k, at, text.size()});
  }
}

void SheetRows::endRow(long number, long repeat) {
  // A repeat of 0 or less marks a row beyond the last one read. Empty rows there are ignored; the
  // first with cells queues the message and ends the sheet.
  if (full_ || repeat <= 0) {
    if (!full_ && !cells_.empty()) {
      full_ = true;
      rows_.push_back({number,
                       {},
                       "the sheet has rows beyond row " + std::to_string(kSheetMaxRows) +
                           ", which are not read",
                       1});
    }
    cells_.clear();
    cellText_.clear();
    return;
  }
  // Queued before the test for an empty row, so that a row whose only cells lie beyond the bound
  // still gives the message.
  if (pendingWide_) {
    rows_.push_back({number,
                     {},
                     "cells beyond column " + columnName(kSheetMaxColumns - 1) + " (the " +
                         std::to_string(kSheetMaxColumns) +
                         "th) are passed over, the first in column " + columnName(*pendingWide_) +
                         " of this row",
                     1});
    pendingWide_.reset();
  }
  if (cells_.empty()) return;
  // Cells of one column keep the order the sort gives them (the sort's,
  // which is no stable one); cells in rising columns, as a sheet writes
  // them, are in the only order there is.
  const auto byColumn = [](const Cell& a, const Cell& b) { return a.column < b.column; };
  if (std::adjacent_find(cells_.begin(), cells_.end(), [](const Cell& a, const Cell& b) {
        return a.column >= b.column;
      }) != cells_.end()) {
    std::sort(cells_.begin(), cells_.end(), byColumn);
  }
  std::string text;
  std::size_t at = 0;
  for (const Cell& entry : cells_) {
    const std::string_view cell(cellText_.data() + entry.at, entry.size);
    // `at` counts the commas written so far: cells in columns 0 and 3 give "a,,,b". Empty cells
    // were never stored, so front() and back() below always have a character.
    for (; at < entry.column; ++at) text += ',';
    if (needsCsvQuotes(cell) || cell.front() == ' ' || cell.back() == ' ' || cell.front() == '\t' ||
        cell.back() == '\t') {
      text += '"';
      for (const char c : cell) {
        if (c == '"') text += '"';
        text += c;
      }
      text += '"';
    } else {
      text += cell;
    }
    // Stops early, so the text outgrows the bound by one cell at most before the row becomes a
    // fault.
    if (text.size() > kSheetMaxRowBytes) break;
  }
  cells_.clear();
  cellText_.clear();
  if (text.size() > kSheetMaxRowBytes) {
    rows_.push_back(
        {number,
         {},
         "a row of more than " + std::to_string(kSheetMaxRowBytes) + " bytes of text, passed over",
         1});
    return;
  }
  // The first copy's cells were counted in cell(); here the further copies are added, gaps
  // included: "a,,b" repeated 1000 times adds 3 * 999. The row itself is queued once with its
  // repeat.
  const auto cells = static_cast<std::size_t>(std::count(text.begin(), text.end(), ',') + 1);
  if (repeat > 1 && cellCount_ + cells * static_cast<std::size_t>(repeat - 1) > kSheetMaxCells) {
    full_ = true;
    return;
  }
  cellCount_ += cells * static_cast<std::size_t>(repeat - 1);
  rows_.push_back({number, std::move(text), {}, repeat});
}

void SheetRows::fault(long number, std::string why) {
  rows_.push_back({number, {}, std::move(why), 1});
}

}  // namespace batch
