#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The cells of a workbook's sheet made into the rows that the rest of the
// input reads: each row as a delimited record (',' apart, RFC 4180 quotes
// where a cell needs them), numbers as their whole value where they have
// one, within bounds on the columns, cells and rows read.
namespace batch {

// The bounds of a sheet as it is read.
inline constexpr std::size_t kSheetMaxColumns = 1024;        // columns A..AMJ
inline constexpr long kSheetMaxRows = 1048576;               // the rows a spreadsheet has
inline constexpr std::size_t kSheetMaxCells = 4'000'000;     // cells that hold something
inline constexpr std::size_t kSheetMaxRowBytes = 64 * 1024;  // a row's text, its cells together

// A number as a cell stores it ("6", "6.0", "6E0", "5.9999999999999991")
// as the week's reader reads it: a whole value written as its digits ("6"),
// any other as it stands ("6.5"), so that it is refused as no whole number.
std::string numberOfCell(std::string_view stored);

// The column (0 for A) of a cell reference such as "B3", if it has one.
std::optional<std::size_t> columnOfReference(std::string_view reference);

// The name of a column (0: "A", 1023: "AMJ").
std::string columnName(std::size_t column);

// One row of a sheet for the reader: its number and record, or what is
// wrong with the sheet there.
struct WorkbookRow {
  long number = 0;
  std::string text;
  std::string fault;
  long repeat = 1;  // the same row so many times, numbered on from `number`
};

// Gathers the cells of each row and hands the rows on, in order.
class SheetRows {
 public:
  // The cell at `column` of the row being read, `repeat` times over to the
  // right. Cells beyond kSheetMaxColumns are passed over (once said);
  // beyond kSheetMaxCells the sheet ends (full()).
  void cell(std::size_t column, std::string_view text, std::size_t repeat = 1);

  // Ends the row numbered `number` (from 1), `repeat` times over downwards.
  void endRow(long number, long repeat = 1);

  // A fault of the sheet at a row (0: of the whole workbook).
  void fault(long number, std::string why);

  // True once the sheet holds more than the bounds let be read.
  bool full() const { return full_; }

  // The rows ended so far, to be taken from the front.
  std::deque<WorkbookRow>& rows() { return rows_; }

 private:
  // The cells of the row being read: each its column and where its text
  // lies in cellText_ (the repeats of a cell share its text).
  struct Cell {
    std::size_t column, at, size;
  };
  std::vector<Cell> cells_;
  std::string cellText_;
  std::deque<WorkbookRow> rows_;
  std::size_t cellCount_ = 0;
  bool widthSaid_ = false;                  // cells beyond the columns were found and said
  std::optional<std::size_t> pendingWide_;  // the first such cell, said at the end of its row
  bool full_ = false;
};

}  // namespace batch
