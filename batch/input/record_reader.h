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
//
// Lines that need no reading one after another can be taken whole
// (nextLines) and cut into records elsewhere, by a reader of the same lines
// in memory, in the form they were taken in, with the same records as this
// reader would have given. Where the lines are cut:
//
// - Only once the form is settled for the rest of the file: after the first
//   row, and once the separator is known (given, or from the header or the
//   first delimited row). Before that, lines are taken only up to the first
//   one that holds a separator or a quote: the lines before it can change
//   nothing, and each is a record of its own.
// - Only at a line feed after which the reader starts a record: no record
//   runs over it. A record that runs over lines starts on a line that ends
//   inside a quoted field when read from its start (endsInsideQuotes), and
//   is at most kRecordSpan bytes long; the lines it takes, and the line
//   after them that may end it, follow from that line alone. So a line feed
//   is such a place when no line that starts within kRecordSpan bytes before
//   it would, as the start of a record, read lines past it (the line that
//   ends it among them): a quote is looked for first, only lines that hold
//   one and end inside a quoted field are read further, and each such line's
//   record is read as next() reads it. Where one would run past, the cut moves back
//   to that line's start and is tried again. When no place is found (or the
//   quotes are too many to read so), next() reads the lines that were
//   offered, one by one, before whole lines are looked for again.
// - Line numbers count the lines as the line reader gives them.
namespace batch {

struct InputRecord {
  long line = 0;          // the line it starts on, from 1
  std::string_view text;  // the row, its lines apart at '\n'; valid until the next call
  std::string fault;      // when not empty, no row: what is wrong with the input here
};

// Whole lines of an input, taken in the form their records are read in.
struct InputLines {
  std::string_view text;  // each line with its line feed; valid until the next call
  long firstLine = 0;     // the number of its first line
  std::size_t lines = 0;
};

class RecordReader {
 public:
  // The most bytes a record spans in the input, its lines' ends included:
  // the lines joined hold at most LineReader::kMaxLine bytes and one line
  // more (of at most as many), each line with a carriage return and a line
  // feed of its own.
  static constexpr std::size_t kRecordSpan = 6 * LineReader::kMaxLine;

  // separator: the one given for every file, or none to find it.
  RecordReader(int fd, std::optional<char> separator, InputWait wait = {});
  // The records of lines that nextLines took, read in the form they were
  // taken in; the first is line `firstLine`.
  RecordReader(std::string_view lines, const SheetForm& form, long firstLine);

  // The next record; none at the end of the input. A read error throws
  // std::system_error.
  std::optional<InputRecord> next();
  // Whole lines from the next one on whose records need nothing read
  // before them (see above): at most `most` lines and `mostBytes` bytes.
  // None when next() is to read the next record.
  std::optional<InputLines> nextLines(std::size_t most, std::size_t mostBytes);
  // The lines read so far, blank and comment lines among them, and a line
  // read ahead to find where a record ends.
  long linesRead() const { return number_; }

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
  std::size_t recordStartBefore(std::string_view lines, std::size_t end) const;

  LineReader lines_;
  long number_ = 0;
  SheetForm form_;
  bool separatorFound_ = false;
  bool firstRowRead_ = false;
  long searchAfter_ = 0;         // no place to cut whole lines is looked for before this line
  std::optional<Line> pending_;  // a line read ahead, in pendingText_
  std::string pendingText_;
  std::string joined_;
};

}  // namespace batch
