#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "batch/input/input_record.h"
#include "batch/input/line_reader.h"
#include "batch/input/sheet_form.h"
#include "batch/input/table_rows.h"

// Cuts one text input file into records, the rows that readWeekRecord
// reads, and has TableRows find how the file is read (a header or not, the
// separator) and pass over its rows of totals.
//
// The rules by which the records are cut, which any other reader of the
// same text (one that cuts it into blocks at line ends, say) keeps too:
//
// - Lines. A line ends at a line feed, at CR LF, or at a carriage return
//   that no line feed follows; the last line needs no line end. A UTF-8
//   byte-order mark at the start of the file is no part of the first line.
//   A line longer than LineReader::kMaxLine bytes is a fault of its own
//   (and no row goes on over it).
// - Blank and comment lines (isBlankOrComment) are rows, but no records,
//   and never start a quoted field over lines (inside one they are lines
//   of the field).
// - Quotes. A line that, read from the start of a field with the file's
//   separator, ends inside a quoted field (endsInsideQuotes) goes on with
//   the next line, unless it is a whole week by itself
//   (TableRows::isWeekByItself: a week line, or a row that reads as a week
//   in the file's form). The row then takes line after line, joined at
//   '\n' with their carriage returns dropped, until one closes the field
//   (read from inside it). It ends, as a fault "a quoted field is not
//   closed", before a line that is a whole week by itself, before a line
//   that is too long, or at the end of the input; the line that ends it so
//   is read as the next row. A row that grows beyond kMaxLine bytes is one
//   fault, and its lines are passed over up to the same ends (its field
//   closed, a week by itself, a line too long, the end).
// - Numbers. A record's number is its row as a spreadsheet numbers it:
//   every line is a row but those that go on with a quoted field of the
//   lines before; the lines of a fault that an unclosed quoted field ended
//   are each counted as a row, as the lines they are.
// - The separator, when not given, is the one the first delimited row
//   holds most (TableRows); what a line is (a week by itself, inside
//   quotes) is judged with the separator known when it is read.
//
// Lines that need no reading one after another can be taken whole
// (nextLines) and cut into records elsewhere, by a reader of the same lines
// in memory, in the form they were taken in, with the same records and
// numbers as this reader would have given. Where the lines are cut:
//
// - Only where no row reads anything from the rows before it: after the
//   first row, in a table without a header (TableRows::rowsReadAlone; the
//   rows of totals under a header need the weeks above them, so a table
//   with a header is read row by row, here). Before the separator is found,
//   lines are taken only up to the first one that holds a separator or a
//   quote: the lines before it change nothing, and no row goes on over them.
// - Only at a line end, as the rules above end lines (a carriage return
//   once the byte after it is read), after which a row starts: the lines
//   are read from the row they start with, as next() would read them, but
//   for the lines no quote is in: each of those is a row of its own. From a
//   line that holds a quote on, the rows are read as next() reads them, a
//   row over lines with the line it reads ahead to end it; one that reaches
//   the end of the lines taken may go on beyond them (a quoted field passed
//   over to its closing quote has no bound), and the cut comes before it.
//   When that is the first row, next() reads it.
// - The rows are counted as they are read, and number the lines after them.
//
//   RecordReader reader(fd, std::nullopt);
//   while (const std::optional<InputRecord> r = reader.next()) { ... reader.form() ... }
namespace batch {

// Whole lines of an input that start a row, taken in the form their records
// are read in.
struct InputLines {
  std::string_view text;  // each line with its line end; valid until the next call
  long firstRow = 0;      // the number of the row they start with
  long rows = 0;          // the rows they hold, as they are numbered
};

class RecordReader {
 public:
  // separator: the one given for every file, or none to find it.
  RecordReader(int fd, std::optional<char> separator, InputWait wait = {});
  // The records of lines that nextLines took, read in the form they were
  // taken in; the first row is numbered `firstRow`.
  RecordReader(std::string_view lines, const SheetForm& form, long firstRow);

  // The next record; none at the end of the input. A read error throws
  // std::system_error.
  std::optional<InputRecord> next();
  // Whole lines from the next one on whose rows need nothing read before
  // them (see above): at most `most` lines and `mostBytes` bytes. None when
  // next() is to read the next record.
  std::optional<InputLines> nextLines(std::size_t most, std::size_t mostBytes);

  // How the records read so far are read. It changes only before the first
  // record, or when a file without a header finds its separator.
  const SheetForm& form() const { return table_.form(); }

  std::size_t bytesRead() const { return lines_.bytesRead(); }

  // The lines under the records, to look at the file's first bytes.
  LineReader& lines() { return lines_; }

 private:
  struct Line {
    std::string_view text;
    bool tooLong = false;
  };
  std::optional<Line> nextLine();
  void keepPending(const Line& line);
  std::optional<InputRecord> nextRow();
  std::optional<InputRecord> joinQuotedRow(std::string_view first);
  std::size_t wholeRows(std::string_view lines, long& rows) const;

  LineReader lines_;
  TableRows table_;
  long row_ = 0;                 // the rows begun so far
  std::optional<Line> pending_;  // a line read ahead, in pendingText_
  std::string pendingText_;
  std::string joined_;
};

}  // namespace batch
