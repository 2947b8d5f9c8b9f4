#include "batch/input/record_reader.h"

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

}  // namespace

RecordReader::RecordReader(int fd, std::optional<char> separator, InputWait wait)
    : lines_(fd, std::move(wait)), table_(separator) {}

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
    if (!row) return std::nullopt;
    if (std::optional<InputRecord> record = table_.take(*row)) return record;
  }
}

// The next row of the file, blank and comment lines included.
std::optional<InputRecord> RecordReader::nextRow() {
  const std::optional<Line> line = nextLine();
  if (!line) return std::nullopt;
  ++row_;
  if (line->tooLong) return InputRecord{row_, {}, tooLongFault(line->text), {}};
  if (!isBlankOrComment(line->text) &&
      endsInsideQuotes(withoutCarriageReturn(line->text), form().separator, false) &&
      !table_.isWeekByItself(line->text)) {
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
    return InputRecord{row, {}, "a row longer than " + std::to_string(LineReader::kMaxLine) +
                                    " bytes (a quoted field that is not closed?), passed over", {}};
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
