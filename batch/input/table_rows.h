#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "batch/input/input_record.h"
#include "batch/input/sheet_form.h"
#include "batch/input/week_record.h"

// What the rows of one table (a text file, or a sheet of a workbook) say
// beyond each row alone, the same for every reader of a table: how the table
// is read (its first row is a header or not, its separator), the rows of
// totals, and the rows a refused header leaves unread.
//
//   TableRows table(std::nullopt);
//   if (table.take(record)) { ... record ... table.form() ... }
namespace batch {

class TableRows {
 public:
  // separator: the one given, or none to find it.
  explicit TableRows(std::optional<char> separator);

  // A table whose first row is read, without a header, read in `form`: the
  // rows that follow the rows a table read alone has taken, to read apart
  // from it.
  static TableRows readingOn(const SheetForm& form);

  // How the rows taken so far are read. It changes only at the first row,
  // or when a table without a header finds its separator.
  const SheetForm& form() const { return form_; }

  // The first row that is no blank or comment line decides whether the
  // table has a header (headerForm); a row that reads as a week line never
  // is one. A header that names the days wrongly is a fault, and every row
  // after it is passed over: without the header they cannot be read.
  //
  // In a table with a header, a row of totals is passed over with a
  // warning: a row whose label is a word for a total (isTotalWord), or a
  // row without a label whose every day is the sum of that day over the
  // weeks read since the header or the last total, when at least two of
  // those weeks are not all zero (so that a row under a single week, a week
  // that repeats the one above it, or a row of zeros is no total). A row
  // with a label of its own names a depot, whatever its numbers: depots of
  // 1 and 3 runs a day and one of 4 are three depots.
  //
  // Gives back whether the record goes to the run, as it stands then:
  // itself (a week, or a row whose fault reading it says), or a fault or a
  // warning put in its place; false for a row that gives nothing (blank, a
  // comment, the header, a row after a refused header).
  bool take(InputRecord& record);

  // True when the line, read alone, is a whole week in the table's form
  // (a week line, or a row that reads as a week): such a line is a row of
  // its own, and never goes on with a quoted field of the lines before it.
  bool isWeekByItself(std::string_view line);

  // True when what take() gives for a row depends on that row alone and
  // on the form, and the form changes no more but for the separator, if
  // it is still to be found: past the first row, without a header.
  bool rowsReadAlone() const { return firstRowRead_ && !form_.header && !refused_; }
  bool separatorFound() const { return separatorFound_; }

 private:
  void readFirstRow(std::string_view row);
  bool checkTotal(InputRecord& record);

  SheetForm form_;
  bool separatorFound_ = false;
  bool firstRowRead_ = false;
  bool refused_ = false;  // the header was refused: the rest is passed over
  RowScratch scratch_;
  std::array<long, 7> sums_{};  // of the weeks since the header or the last total
  int weeksAbove_ = 0;          // those weeks
  int weeksSummed_ = 0;         // of them, those not all zero
};

}  // namespace batch
