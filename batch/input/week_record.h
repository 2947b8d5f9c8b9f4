#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/input/sheet_form.h"
#include "batch/input/sheet_row.h"
#include "batch/input/week_line.h"

// Reads the week of one record of an input file: a line, or the lines of a
// delimited row whose quoted field holds line ends.
//
// Without a header a record is first read as a week line (parseLabelledWeekLine),
// so that every line read before delimited files were is read the same way;
// a line that is no week line is read as a delimited row: seven counts, after
// a label when the first field is no whole number ("North depot;6;6;6;6;6;6;6").
// Empty fields at the end of such a row are passed over. With a header the
// counts and the label come from the columns it names, the other columns are
// passed over, and a row that does not read so is tried as a week line.
// Blank and comment lines, and rows of empty fields, give no week. A record
// that is no week is a BadWeek whose message says what form works.
//
//   RowScratch scratch;
//   readWeekRecord("\"Depot, north\",6,6,6,6,6,6,6", SheetForm{}, scratch);
namespace batch {

// Room for the fields of a row; one per thread that reads records, reused.
struct RowScratch {
  std::vector<SheetField> fields;
  std::string text;
};

// The label is a view into the record or into the scratch.
std::optional<LabelledWeek> readWeekRecord(std::string_view record, const SheetForm& form,
                                           RowScratch& scratch);

}  // namespace batch
