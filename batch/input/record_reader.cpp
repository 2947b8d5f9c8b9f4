#include "batch/input/record_reader.h"

#include <algorithm>
#include <cstring>

#include "batch/input/sheet_row.h"
#include "batch/input/week_line.h"
#include "batch/text/blanks.h"
#include "batch/text/quoted_text.h"
#include "core/fault.h"

namespace batch {

namespace {

std::string tooLongFault(std::string_view text) {
  return "a line longer than " + std::to_string(LineReader::kMaxLine) +
         " bytes, passed over: " + quotedText(text);
}

bool isWeekLine(std::string_view line) {
  try {
    return parseLabelledWeekLine(line).has_value();
  } catch (const BadWeek&) {
    return false;
  }
}

}  // namespace

RecordReader::RecordReader(int fd, std::optional<char> separator, InputWait wait)
    : lines_(fd, std::move(wait)) {
  if (separator) {
    form_.separator = *separator;
    separatorFound_ = true;
  }
}

RecordReader::RecordReader(std::string_view lines, const SheetForm& form, long firstLine)
    : lines_(lines),
      number_(firstLine - 1),
      form_(form),
      separatorFound_(true),
      firstRowRead_(true) {}

std::optional<InputLines> RecordReader::nextLines(std::size_t most, std::size_t mostBytes) {
  if (!firstRowRead_ || pending_ || number_ < searchAfter_) return std::nullopt;
  std::size_t lines = 0;
  std::string_view text = lines_.wholeLines(most, mostBytes, lines);
  if (text.empty()) return std::nullopt;
  std::size_t cut = text.size();
  if (!separatorFound_) {
    // Up to the line that may change the form or start a row over lines.
    std::size_t first = 0;
    while (first < text.size() && text[first] != ',' && text[first] != ';' && text[first] != '\t' &&
           text[first] != '"') {
      ++first;
    }
    if (first < text.size()) cut = text.rfind('\n', first) + 1;  // 0 when none
  } else {
    cut = recordStartBefore(text, cut);
    // None found: the lines are read one by one for a while before the next search.
    if (cut == 0) searchAfter_ = number_ + static_cast<long>(lines);
  }
  if (cut == 0) return std::nullopt;
  if (cut < text.size()) {
    text = text.substr(0, cut);
    lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  }
  lines_.pass(cut);
  const InputLines taken{text, number_ + 1, lines};
  number_ += static_cast<long>(lines);
  return taken;
}

// The last place at or before `end` (a line's start) in the lines (which
// start a record) where a record starts, by the rule above; 0 when there is
// none but the start, or when more lines than kOpenLinesRead would have to be
// read to find one (the lines are then read one by one).
std::size_t RecordReader::recordStartBefore(std::string_view lines, std::size_t end) const {
  constexpr int kOpenLinesRead = 32;
  int opened = 0;
  while (end > 0) {
    std::size_t from = end > kRecordSpan ? end - kRecordSpan : 0;
    if (from > 0) from = lines.find('\n', from - 1) + 1;  // the first line starting there
    if (std::memchr(lines.data() + from, '"', end - from) == nullptr) return end;
    std::size_t over = end;  // the first line whose record would run over `end`
    for (std::size_t at = from; at < end && over == end;) {
      const std::size_t lf = lines.find('\n', at);
      const std::string_view line = lines.substr(at, lf - at);
      if (std::memchr(line.data(), '"', line.size()) != nullptr &&
          line.size() <= LineReader::kMaxLine && !isBlankOrComment(line) &&
          endsInsideQuotes(withoutCarriageReturn(line), form_.separator, false)) {
        if (++opened > kOpenLinesRead) return 0;
        // The record this line would start, read as this reader reads it,
        // from the lines within kRecordSpan of it; one that reads all of
        // them may go on beyond them.
        std::size_t viewEnd = lines.find('\n', std::min(at + kRecordSpan, lines.size() - 1));
        viewEnd = viewEnd == std::string_view::npos ? lines.size() : viewEnd + 1;
        const std::string_view view = lines.substr(at, viewEnd - at);
        RecordReader record(view, form_, 1);
        record.next();
        const long read = record.linesRead();
        const auto upToEnd = view.begin() + static_cast<long>(end - at);
        if (read > std::count(view.begin(), upToEnd, '\n') ||
            read == std::count(view.begin(), view.end(), '\n')) {
          over = at;
        }
      }
      at = lf + 1;
    }
    if (over == end) return end;
    end = over;
  }
  return 0;
}

std::optional<RecordReader::Line> RecordReader::nextLine() {
  if (pending_) {
    const Line line = *pending_;
    pending_.reset();
    return line;
  }
  const std::optional<LineReader::Line> line = lines_.next();
  if (!line) return std::nullopt;
  return Line{++number_, line->text, line->tooLong};
}

// The first row decides whether the file has a header; a row that is a
// week line never is one.
void RecordReader::readFirstRow(std::string_view row) {
  firstRowRead_ = true;
  if (isWeekLine(row)) return;
  const std::string_view text = withoutCarriageReturn(row);
  if (!separatorFound_) {
    if (const char separator = mostUsedSeparator(text)) {
      form_.separator = separator;
      separatorFound_ = true;
    }
  }
  if (std::optional<SheetForm> header = headerForm(text, form_.separator)) {
    form_ = *header;
    separatorFound_ = true;
  }
}

std::optional<InputRecord> RecordReader::next() {
  for (;;) {
    const std::optional<Line> line = nextLine();
    if (!line) return std::nullopt;
    if (line->tooLong) return InputRecord{line->number, {}, tooLongFault(line->text)};
    if (isBlankOrComment(line->text)) continue;
    if (!firstRowRead_) {
      try {
        readFirstRow(line->text);
      } catch (const BadWeek& e) {
        return InputRecord{line->number, {}, e.what()};  // a header that names the days wrongly
      }
      if (form_.header) continue;  // the header is no week
    } else if (!separatorFound_) {
      if (const char separator = mostUsedSeparator(withoutCarriageReturn(line->text))) {
        form_.separator = separator;
        separatorFound_ = true;
      }
    }
    if (endsInsideQuotes(withoutCarriageReturn(line->text), form_.separator, false) &&
        (form_.header || !isWeekLine(line->text))) {
      return joinQuotedRow(*line);
    }
    return InputRecord{line->number, line->text, {}};
  }
}

// A row whose quoted field goes on over the next lines, joined at '\n'.
std::optional<InputRecord> RecordReader::joinQuotedRow(const Line& first) {
  joined_.assign(withoutCarriageReturn(first.text));
  for (;;) {
    const std::optional<Line> line = nextLine();
    const auto unclosed = [&](const char* where) {
      return InputRecord{first.number, {}, std::string("a quoted field is not closed ") + where};
    };
    if (!line) return unclosed("by the end of the input");
    if (line->tooLong || (!form_.header && isWeekLine(line->text))) {
      pendingText_.assign(line->text);
      pending_ = Line{line->number, pendingText_, line->tooLong};
      return unclosed(line->tooLong ? "before a line that is too long"
                                    : "before the next week line");
    }
    const std::string_view text = withoutCarriageReturn(line->text);
    if (joined_.size() + 1 + text.size() > LineReader::kMaxLine) {
      return InputRecord{first.number,
                         {},
                         "a row longer than " + std::to_string(LineReader::kMaxLine) +
                             " bytes (a quoted field that is not closed?), passed over to line " +
                             std::to_string(line->number)};
    }
    joined_ += '\n';
    joined_ += text;
    if (!endsInsideQuotes(text, form_.separator, true)) {
      return InputRecord{first.number, joined_, {}};
    }
  }
}

}  // namespace batch
