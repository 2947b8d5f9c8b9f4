#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The fields of one row of delimited text ("a spreadsheet row") as RFC 4180
// writes them: fields apart at the separator (',', ';' or tab); a field that
// starts with a double quote runs to the next lone double quote, holds the
// separator and line ends as they are, and writes a double quote as two.
// Blanks around a field are no part of it. A double quote inside an
// unquoted field is taken as it stands.
//
//   std::vector<SheetField> fields;
//   std::string scratch;
//   splitSheetRow("\"Depot, north\";6;6", ';', fields, scratch);  // 3 fields
namespace batch {

// The separators a delimited file may use.
inline constexpr std::string_view kSheetSeparators = ",;\t";

struct SheetField {
  std::string_view text;  // without its quotes, doubled quotes made single
  bool quoted = false;
};

struct SheetRowSize {
  std::size_t fields = 0;  // the fields of the row, or stopAfter when it has more
};

// Splits a row into fields, keeping the first `keep` of them in `fields`
// (views into the row, or into `scratch` for a quoted field with doubled
// quotes) and counting the others, up to `stopAfter`. A quoted field that
// is not closed, or is followed by anything but blanks before the
// separator, is a BadWeek.
SheetRowSize splitSheetRow(std::string_view row, char separator, std::vector<SheetField>& fields,
                           std::string& scratch, std::size_t keep = 16,
                           std::size_t stopAfter = 1 << 20);

// True when a line of a row that starts inside a quoted field (`inside`) or
// at the start of a field ends inside a quoted field, so that the row goes
// on with the next line.
bool endsInsideQuotes(std::string_view line, char separator, bool inside);

// How often the row holds each separator outside quoted fields; the one it
// holds most (';' before tab before ',' on a tie), or '\0' when it holds
// none.
char mostUsedSeparator(std::string_view row);

}  // namespace batch
