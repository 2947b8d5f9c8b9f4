#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "batch/input/line_reader.h"
#include "batch/input/sheet_form.h"

// Cuts one input file into records, the rows that readWeekRecord reads,
// and finds how the file is read: by its first row that is no blank or
// comment line, a header or not, and by the separator its first delimited
// row uses most (unless one is given). A row whose quoted field holds line
// ends runs over those lines and is one record; in a file without a header
// only as long as no line it would take is a week line on its own, so that
// a stray quote cannot swallow the weeks after it. A record longer than
// LineReader::kMaxLine is a fault. Blank and comment lines are no record.
//
//   RecordReader reader(fd, std::nullopt);
//   while (const std::optional<InputRecord> r = reader.next()) { ... reader.form() ... }
namespace batch {

struct InputRecord {
  long line = 0;          // the line it starts on, from 1
  std::string_view text;  // the row, its lines apart at '\n'; valid until the next call
  std::string fault;      // when not empty, no row: what is wrong with the input here
};

class RecordReader {
 public:
  // separator: the one given for every file, or none to find it.
  RecordReader(int fd, std::optional<char> separator, InputWait wait = {});

  // The next record; none at the end of the input. A read error throws
  // std::system_error.
  std::optional<InputRecord> next();

  // How the records read so far are read. It changes only before the first
  // record, or when a file without a header finds its separator.
  const SheetForm& form() const { return form_; }

  std::size_t bytesRead() const { return lines_.bytesRead(); }

 private:
  struct Line {
    long number = 0;
    std::string_view text;
    bool tooLong = false;
  };
  std::optional<Line> nextLine();
  void readFirstRow(std::string_view row);
  std::optional<InputRecord> joinQuotedRow(const Line& first);

  LineReader lines_;
  long number_ = 0;
  SheetForm form_;
  bool separatorFound_ = false;
  bool firstRowRead_ = false;
  std::optional<Line> pending_;  // a line read ahead, in pendingText_
  std::string pendingText_;
  std::string joined_;
};

}  // namespace batch
