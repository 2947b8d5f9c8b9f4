#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// How the rows of an input file are read, and the header row that says so.
namespace batch {

// How the rows of one input file are read: as week lines (blank-separated,
// the form rotaplan has always read) with delimited rows beside them, or,
// when the file's first row is a header, as a table whose columns the header
// names.
//
//   SheetForm form;                                    // no header, ',' rows
//   std::optional<SheetForm> table = headerForm("depot;Mo;Tu;We;Th;Fr;Sa;Su", ';');
struct SheetForm {
  char separator = ',';                    // of the delimited rows
  bool header = false;                     // the columns come from a header row
  std::array<std::size_t, 7> dayColumn{};  // with a header: the column of Mo..Su
  std::optional<std::size_t> labelColumn;  // with a header: the label's column, if any
  std::size_t columns = 0;  // with a header: the fields a row needs, up to the last one read
};

// The header a file's first row is, read with the separator: nullopt when
// none of its fields names a day. A header names each day once by its
// English name or abbreviation in any case (Mo, Mon, Monday), as a whole
// field; the label's column is the one named label, depot or name, or else
// the first column when it is no day and its name is no number. A row that
// names some days but not each of the seven once is a BadWeek that says
// which.
std::optional<SheetForm> headerForm(std::string_view row, char separator);

// The day (0 for Monday .. 6 for Sunday) that a header field names, if any.
std::optional<int> dayNamed(std::string_view field);

}  // namespace batch
