/*
 * Turns the steps read ahead on another thread into single records: next() empties the row in
 * hand, then the rows of the step, and only then asks for another step. A repeated row becomes a
 * record per repeat, less those table_ keeps back: number 5 repeated 3 times is offered as 5, 6
 * and 7.
 */
#include "batch/input/workbook_reader.h"

namespace batch {

WorkbookReader::WorkbookReader(std::string bytes, std::optional<std::string> sheet, SheetXml xml)
    : reader_(std::move(bytes), std::move(sheet), xml),
      steps_(
          kStepsAhead, [this] { return reader_.step(); },
          [](const SheetRead& read) { return read.ended; }) {}

WorkbookReader::~WorkbookReader() = default;

std::optional<InputRecord> WorkbookReader::next() {
  for (;;) {
    if (given_ < row_.repeat) {
      const long number = row_.number + given_++;
      if (!row_.fault.empty()) {
        return InputRecord{number, {}, row_.fault, {}};
      }
      if (std::optional<InputRecord> record = table_.take(InputRecord{number, row_.text, {}, {}})) {
        return record;
      }
      continue;
    }
    if (taken_ < rows_.size()) {
      row_ = std::move(rows_[taken_++]);
      given_ = 0;
      continue;
    }
    if (ended_) return std::nullopt;
    // What a step threw comes before its rows, as it does in one thread.
    SheetRead read;
    try {
      read = steps_.next();
    } catch (...) {
      // Set before the throw goes on, so that a later call gives none and does not ask steps_
      // again.
      ended_ = true;
      throw;
    }
    ended_ = read.ended;
    rows_ = std::move(read.rows);
    taken_ = 0;
    sheet_ = std::move(read.sheet);
  }
}

}  // namespace batch
