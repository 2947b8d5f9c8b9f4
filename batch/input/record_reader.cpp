#include "batch/input/record_reader.h"

#include <algorithm>
#include <cstring>

#include "batch/input/sheet_row.h"
#include "batch/input/week_line.h"
#include "batch/text/blanks.h"
#include "batch/text/quoted_text.h"

namespace batch {

namespace {

std::string tooLongFault(std::string_view text) {
  return "a line longer than " + std::to_string(LineReader::kMaxLine) +
         " bytes, passed over: " + quotedText(text);
}

// True when the line, read from the start of a row, may go on with the
// next line: it ends inside a quoted field, and it is no blank or comment
// line nor too long. (It does not when it is a whole week by itself.)
bool mayGoOn(std::string_view line, char separator) {
  return line.size() <= LineReader::kMaxLine &&
         endsInsideQuotes(withoutCarriageReturn(line), separator, false) && !isBlankOrComment(line);
}

// The lines that end in the text, as LineReader ends them: at each line
// feed, and at each carriage return no line feed follows (the text ends
// with a line end).
long lineEnds(std::string_view text) {
  long ends = static_cast<long>(std::count(text.begin(), text.end(), '\n'));
  for (const char *p = text.data(), *end = p + text.size();;) {
    const void* cr = std::memchr(p, '\r', static_cast<std::size_t>(end - p));
    if (cr == nullptr) return ends;
    p = static_cast<const char*>(cr) + 1;
    if (p == end || *p != '\n') ++ends;
  }
}

// Where the line that holds text[at] starts, looked for back to `from` (a
// line's start): after the nearest line feed or carriage return before it,
// which ends a line (a carriage return followed by a line feed would be
// nearer).
std::size_t lineStart(std::string_view text, std::size_t from, std::size_t at) {
  while (at > from && text[at - 1] != '\n' && text[at - 1] != '\r') --at;
  return at;
}

}  // namespace

RecordReader::RecordReader(int fd, std::optional<char> separator, InputWait wait)
    : lines_(fd, std::move(wait)), table_(separator) {}

RecordReader::RecordReader(std::string_view lines, const SheetForm& form, long firstRow)
    : lines_(lines), table_(TableRows::readingOn(form)), row_(firstRow - 1) {}

std::optional<InputLines> RecordReader::nextLines(std::size_t most, std::size_t mostBytes) {
  if (pending_ || !table_.rowsReadAlone()) return std::nullopt;
  std::size_t lines = 0;
  std::string_view text = lines_.wholeLines(most, mostBytes, lines);
  if (text.empty()) return std::nullopt;
  if (!table_.separatorFound()) {
    // Up to the line that may change the form or start a row over lines.
    const std::size_t first = text.find_first_of(",;\t\"");
    if (first != std::string_view::npos) text = text.substr(0, lineStart(text, 0, first));
  }
  long rows = 0;
  const std::size_t cut = wholeRows(text, rows);
  if (cut == 0) return std::nullopt;
  lines_.pass(cut);
  const InputLines taken{text.substr(0, cut), row_ + 1, rows};
  row_ += rows;
  return taken;
}

// Where the last row that the lines (which start a row) hold whole ends,
// with the line read ahead that ends it (0 when the first row may go on
// beyond them); `rows` counts the rows before it. Only the rows from a line
// that holds a quote on are read; the lines before it are a row each.
std::size_t RecordReader::wholeRows(std::string_view lines, long& rows) const {
  rows = 0;
  for (std::size_t at = 0;;) {  // a row's start
    const void* quote = std::memchr(lines.data() + at, '"', lines.size() - at);
    if (quote == nullptr) {
      rows += lineEnds(lines.substr(at));
      return lines.size();
    }
    const std::size_t line = lineStart(
        lines, at, static_cast<std::size_t>(static_cast<const char*>(quote) - lines.data()));
    rows += lineEnds(lines.substr(at, line - at));
    at = line;
    LineReader one(lines.substr(at));
    const std::optional<LineReader::Line> first = one.next();
    if (!mayGoOn(first->text, form().separator)) {
      ++rows;
      at += one.taken();
      continue;
    }
    // The row as next() reads it, and the line it read ahead to end it.
    RecordReader rest(lines.substr(at), form(), 1);
    do {
      rest.nextRow();
    } while (rest.pending_);
    if (rest.lines_.taken() == lines.size() - at) return at;  // it may go on
    rows += rest.row_;
    at += rest.lines_.taken();
  }
}

std::optional<RecordReader::Line> RecordReader::nextLine() {
  if (pending_) {
    const Line line = *pending_;
    pending_.reset();
    return line;
  }
  const std::optional<LineReader::Line> line = lines_.next();
  if (!line) return std::nullopt;
  return Line{line->text, line->tooLong};
}

void RecordReader::keepPending(const Line& line) {
  pendingText_.assign(line.text);
  pending_ = Line{pendingText_, line.tooLong};
}

std::optional<InputRecord> RecordReader::next() {
  for (;;) {
    std::optional<InputRecord> row = nextRow();
    if (!row || table_.take(*row)) return row;
  }
}

// The next row of the file, blank and comment lines included.
std::optional<InputRecord> RecordReader::nextRow() {
  const std::optional<Line> line = nextLine();
  if (!line) return std::nullopt;
  ++row_;
  if (line->tooLong) return InputRecord{row_, {}, tooLongFault(line->text), {}};
  if (mayGoOn(line->text, form().separator) && !table_.isWeekByItself(line->text)) {
    return joinQuotedRow(line->text);
  }
  return InputRecord{row_, line->text, {}, {}};
}

// A row whose quoted field goes on over the next lines, joined at '\n'.
std::optional<InputRecord> RecordReader::joinQuotedRow(std::string_view first) {
  const long row = row_;
  joined_.assign(withoutCarriageReturn(first));
  bool tooLong = false;
  long lines = 1;
  const auto tooLongRow = [&] {
    return InputRecord{row,
                       {},
                       "a row longer than " + std::to_string(LineReader::kMaxLine) +
                           " bytes (a quoted field that is not closed?), passed over",
                       {}};
  };
  const auto unclosed = [&](const char* where) {
    row_ += lines - 1;  // the lines of a fault are rows of their own
    if (tooLong) return tooLongRow();
    return InputRecord{row, {}, std::string("a quoted field is not closed ") + where, {}};
  };
  for (;;) {
    const std::optional<Line> line = nextLine();
    if (!line) return unclosed("by the end of the input");
    if (line->tooLong || table_.isWeekByItself(line->text)) {
      keepPending(*line);
      return unclosed(line->tooLong ? "before a line that is too long"
                                    : "before the next week line");
    }
    ++lines;
    const std::string_view text = withoutCarriageReturn(line->text);
    const bool closed = !endsInsideQuotes(text, form().separator, true);
    if (!tooLong && joined_.size() + 1 + text.size() > LineReader::kMaxLine) {
      tooLong = true;
      joined_.clear();
    }
    if (!tooLong) {
      joined_ += '\n';
      joined_ += text;
    }
    if (closed) return tooLong ? tooLongRow() : InputRecord{row, joined_, {}, {}};
  }
}

}  // namespace batch
