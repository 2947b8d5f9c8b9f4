#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "batch/input/input_record.h"
#include "batch/input/read_ahead.h"
#include "batch/input/sheet_cells.h"
#include "batch/input/sheet_form.h"
#include "batch/input/sheet_reader.h"
#include "batch/input/table_rows.h"

// Reads one sheet of a workbook (.xlsx or .ods, a zip archive held in
// memory) as records: the rows that SheetReader reads, read as a table as
// a text file is (TableRows: the header, the rows of totals). The sheet is
// read on a thread of its own (ReadAhead; and unpacked on another), a few
// pieces ahead of the records taken, so that reading a workbook and
// working its weeks take the longer of the two and not their sum; the
// records are the same, in the same order, as read in one thread.
//
//   WorkbookReader reader(std::move(bytes), std::nullopt);
//   while (const std::optional<InputRecord> r = reader.next()) { ... reader.sheet() ... }
namespace batch {

class WorkbookReader {
 public:
  WorkbookReader(std::string bytes, std::optional<std::string> sheet,
                 SheetXml xml = SheetXml::scanned);
  // Stops the reading, once the piece being read is.
  ~WorkbookReader();
  WorkbookReader(const WorkbookReader&) = delete;
  WorkbookReader& operator=(const WorkbookReader&) = delete;

  // The next record; none at the end of the sheet. What the reading threw,
  // other than a fault of the workbook, is thrown here.
  std::optional<InputRecord> next();

  const SheetForm& form() const { return table_.form(); }

  // The name of the sheet read; empty until it is known.
  const std::string& sheet() const { return sheet_; }

 private:
  static constexpr std::size_t kStepsAhead = 8;

  SheetReader reader_;  // the reading thread's
  TableRows table_{','};
  std::string sheet_;
  std::vector<WorkbookRow> rows_;  // of the step being taken
  std::size_t taken_ = 0;          // of them
  bool ended_ = false;
  WorkbookRow row_;             // the row being handed out
  long given_ = 0;              // of its repeats
  ReadAhead<SheetRead> steps_;  // last: its thread starts once the rest is ready
};

}  // namespace batch
