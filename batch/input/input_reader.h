#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "batch/input/input_record.h"
#include "batch/input/line_reader.h"
#include "batch/input/record_reader.h"
#include "batch/input/sheet_form.h"
#include "batch/input/workbook_reader.h"

// Reads one input of any kind as records, the kind known by its first
// bytes, whatever its name: a workbook (a zip archive: .xlsx, .ods) through
// WorkbookReader, text through RecordReader; and for the kinds it does not
// read (an Excel 97-2003 .xls, an encrypted workbook, UTF-16 text) one
// message that says what the file is and what to do.
//
//   InputReader reader(fd, {std::nullopt, std::nullopt});
//   while (const std::optional<InputRecord> r = reader.next()) { ... reader.sheet() ... }
namespace batch {

// How the inputs are read: the separator of delimited text (none: found
// from each file), and the sheet of a workbook (none: its first).
struct InputReading {
  std::optional<char> separator;
  std::optional<std::string> sheet;
};

class InputReader {
 public:
  // The most bytes a workbook may have, packed.
  static constexpr std::size_t kMaxWorkbook = std::size_t{128} << 20;

  InputReader(int fd, InputReading reading, InputWait wait = {});
  ~InputReader();

  // The next record; none at the end of the input. A read error throws
  // std::system_error.
  std::optional<InputRecord> next();
  // Whole lines of text whose rows need nothing read before them
  // (RecordReader::nextLines); none when next() is to read the next record,
  // and never of a workbook.
  std::optional<InputLines> nextLines(std::size_t most, std::size_t mostBytes);

  const SheetForm& form() const { return workbook_ ? workbook_->form() : text_.form(); }
  std::size_t bytesRead() const { return text_.bytesRead(); }

  // The sheet read, for a workbook once it is known; empty for text.
  std::string_view sheet() const {
    return workbook_ ? std::string_view(workbook_->sheet()) : std::string_view();
  }

 private:
  std::optional<InputRecord> firstLook();

  RecordReader text_;
  std::optional<std::string> sheetWanted_;
  std::unique_ptr<WorkbookReader> workbook_;
  bool looked_ = false;
  bool ended_ = false;
};

}  // namespace batch
