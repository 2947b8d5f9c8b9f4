/*
 * Feeds the bytes of a sheet to the record reader, checks its records one at a time, and checks
 * that they do not depend on how the input arrives. sheetViolation takes the separator and two
 * sizes from the first byte; readAll then goes through the records and passes those without a
 * fault to checkForm and checkRecord. After that recordsOf collects the records one by one as the
 * reference, and again as whole lines, in short reads from a PiecedInput, and with both at once;
 * the lists must be equal. The first broken rule comes back as text, empty when there is none.
 */
#include "tests/fuzz/sheet_check.h"

#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "batch/input/record_reader.h"
#include "batch/input/week_line.h"
#include "batch/input/week_record.h"
#include "core/fault.h"
#include "tests/fuzz/clean_message.h"

namespace fuzz {
namespace {

using batch::checkLabel;
using batch::InputRecord;
using batch::LabelledWeek;
using batch::LineReader;
using batch::parseLabelledWeekLine;
using batch::readWeekRecord;
using batch::RecordReader;
using batch::RowScratch;
using batch::SheetForm;

// What one record gave.
struct Outcome {
  long line = 0;
  std::string fault;
  // Stays empty when the record holds no week, has a fault or is refused; a refusal leaves its
  // message in bad.
  std::optional<Week> week;
  std::string label;
  std::string bad;
};

struct Reading {
  // The records up to the end of the input, or up to and including the first that breaks a rule.
  std::vector<Outcome> outcomes;
  std::string violation;
};

// Without a header no column has been given a role, so there is nothing to check. Otherwise the
// day columns and the label's, if there is one, must lie within the width and differ from one
// another.
std::string checkForm(const SheetForm& form) {
  if (!form.header) return {};
  std::vector<std::size_t> columns(form.dayColumn.begin(), form.dayColumn.end());
  if (form.labelColumn) columns.push_back(*form.labelColumn);
  for (const std::size_t c : columns) {
    if (c >= form.columns) return "a header column beyond its width";
  }
  // Sorting brings equal columns together for adjacent_find: a label and a day both in column 3
  // end up as two 3s side by side.
  std::sort(columns.begin(), columns.end());
  if (std::adjacent_find(columns.begin(), columns.end()) != columns.end()) {
    return "two header roles in one column";
  }
  return {};
}

// One record through readWeekRecord, with its rules.
std::string checkRecord(const InputRecord& record, const SheetForm& form, RowScratch& scratch,
                        Outcome& outcome) {
  try {
    const std::optional<LabelledWeek> week = readWeekRecord(record.text, form, scratch);
    if (!week) return {};
    outcome.week = week->week;
    outcome.label = week->label;
    for (const Count day : week->week) {
      if (day < 0 || day > kDayRunsMax) return "a count outside the day range";
    }
    // checkLabel has a try of its own because the outer handler takes a BadWeek for an ordinary
    // refusal of the record; a bad label on an accepted week is a broken rule instead.
    try {
      checkLabel(week->label);
    } catch (const BadWeek& e) {
      return std::string("a label that breaks its rules: ") + e.what();
    }
  } catch (const BadWeek& e) {
    // Refusing a record is allowed, so only the message is checked here, and control goes on to
    // the comparison below.
    outcome.bad = e.what();
    if (std::string m = uncleanMessage(outcome.bad); !m.empty()) return m;
  }
  // Without a header, whatever the week line parser accepts must be accepted by readWeekRecord
  // too, with the same week and label. The comparison goes one way: a line that the parser refuses
  // asks nothing of the record.
  if (!form.header) {
    std::optional<LabelledWeek> line;
    try {
      line = parseLabelledWeekLine(record.text);
    } catch (const BadWeek&) {
      return {};
    }
    if (line.has_value() != outcome.week.has_value()) return "a week line read otherwise";
    if (line && (line->week != *outcome.week || line->label != outcome.label)) {
      return "a week line read as another week or label";
    }
  }
  return {};
}

// The bytes in a file of memory, read from its start; -1 when none can be made.
int memoryFile(std::span<const std::uint8_t> data) {
  const int fd = ::memfd_create("sheet", MFD_CLOEXEC);
  if (fd < 0) return fd;
  // A write may take fewer bytes than it was offered, so the loop goes on from where the last one
  // ended. The writes leave the file offset at the end, hence the seek back to the start before
  // the descriptor goes to the caller, who has to close it.
  for (std::size_t done = 0; done < data.size();) {
    const ssize_t put = ::write(fd, data.data() + done, data.size() - done);
    if (put <= 0) break;
    done += static_cast<std::size_t>(put);
  }
  ::lseek(fd, 0, SEEK_SET);
  return fd;
}

// The bytes as an input whose reads end every `piece` bytes, as those of a
// pipe written slowly may: each read gives one packet of a socket pair at
// most, which a thread of its own writes.
class PiecedInput {
 public:
  // The thread keeps a view of data, not a copy, so the bytes must outlive this object. piece must
  // be above 0, or the loop would not advance. If no socket pair can be made, fd() stays -1 and no
  // thread is started.
  PiecedInput(std::span<const std::uint8_t> data, std::size_t piece) {
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds_) != 0) return;
    // Sending blocks once the socket's buffer is full, so writing and reading on one thread could
    // wait for ever. SOCK_SEQPACKET keeps the packets apart, and closing the writing end
    // afterwards is what lets the reader see the end of the input.
    writer_ = std::thread([this, data, piece] {
      for (std::size_t at = 0; at < data.size(); at += piece) {
        // Fails once the reader is gone.
        if (::send(fds_[1], data.data() + at, std::min(piece, data.size() - at), MSG_NOSIGNAL) <
            0) {
          break;
        }
      }
      ::close(fds_[1]);
    });
  }
  ~PiecedInput() {
    // The reading end is closed before the join: a writer still blocked in send then fails and
    // leaves its loop, where joining first could hang if the reader had stopped early.
    if (fds_[0] < 0) return;
    ::close(fds_[0]);
    writer_.join();
  }
  PiecedInput(const PiecedInput&) = delete;
  PiecedInput& operator=(const PiecedInput&) = delete;

  int fd() const { return fds_[0]; }

 private:
  int fds_[2] = {-1, -1};
  std::thread writer_;
};

// A record as the reader gave it, in its form.
struct Taken {
  long line;
  std::string text;
  std::string fault;
  std::string warning;
  char separator;
  bool header;
  // Compares all six members, so two readings agree only when line numbers, warnings and the form
  // match as well as the text.
  bool operator==(const Taken&) const = default;
};

// The records of an input: one by one, or (most > 0) as whole lines where
// the reader gives them, at most `most` at a time, cut into records by a
// reader in memory.
std::vector<Taken> recordsOf(int fd, std::optional<char> separator, std::size_t most) {
  std::vector<Taken> taken;
  if (fd < 0) return taken;
  RecordReader reader(fd, separator);
  const auto add = [&](const InputRecord& r, const SheetForm& form) {
    taken.push_back({r.line, std::string(r.text), r.fault, r.warning, form.separator, form.header});
  };
  for (;;) {
    if (most > 0) {
      // When the reader gives no whole lines, one record is taken through next() and lines are
      // asked for again on the next turn; the input is over only when next() gives nothing. The
      // reader in memory gets the form and the first row, so that it cuts and numbers the lines as
      // the outer reader would.
      if (const std::optional<batch::InputLines> lines = reader.nextLines(most, 1 << 20)) {
        RecordReader inMemory(lines->text, reader.form(), lines->firstRow);
        while (const std::optional<InputRecord> r = inMemory.next()) add(*r, reader.form());
        continue;
      }
    }
    const std::optional<InputRecord> r = reader.next();
    if (!r) break;
    add(*r, reader.form());
  }
  return taken;
}

// The same, the input in memory.
std::vector<Taken> recordsOf(std::span<const std::uint8_t> data, std::optional<char> separator,
                             std::size_t most) {
  const int fd = memoryFile(data);
  std::vector<Taken> taken = recordsOf(fd, separator, most);
  if (fd >= 0) ::close(fd);
  return taken;
}

Reading readAll(std::span<const std::uint8_t> data, std::optional<char> separator) {
  Reading reading;
  const int fd = memoryFile(data);
  if (fd < 0) return {{}, "no memfd"};
  // Each line feed and carriage return may end a line.
  const long lines = static_cast<long>(std::count(data.begin(), data.end(), '\n') +
                                       std::count(data.begin(), data.end(), '\r')) +
                     1;
  RecordReader reader(fd, separator);
  RowScratch scratch;
  long last = 0;
  while (const std::optional<InputRecord> record = reader.next()) {
    Outcome outcome;
    outcome.line = record->line;
    outcome.fault = record->fault;
    // Line numbers must rise strictly from 1 and stay within the bound counted above. That bound
    // may be generous: "a\r\nb" counts as 3, since the carriage return and the line feed are
    // counted apart.
    if (record->line <= last || record->line > lines) {
      reading.violation = "a record out of the order of the lines";
    } else if (record->text.size() > LineReader::kMaxLine) {
      reading.violation = "a record longer than the longest line";
    } else if (!record->fault.empty()) {
      // A record with a fault has its message checked and is not parsed as a week.
      reading.violation = uncleanMessage(record->fault);
    } else {
      reading.violation = checkForm(reader.form());
      if (reading.violation.empty()) {
        reading.violation = checkRecord(*record, reader.form(), scratch, outcome);
      }
    }
    last = record->line;
    reading.outcomes.push_back(std::move(outcome));
    if (!reading.violation.empty()) break;
  }
  ::close(fd);
  return reading;
}

}  // namespace

std::string sheetViolation(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return {};
  constexpr std::optional<char> kSeparators[] = {std::nullopt, ',', ';', '\t'};
  const std::optional<char> separator = kSeparators[bytes[0] & 3];
  const std::span<const std::uint8_t> data = bytes.subspan(1);
  std::string violation = readAll(data, separator).violation;
  if (!violation.empty()) return violation;
  // The upper six bits set both sizes: 1 to 64 lines at a time, and pieces of 7 to 515 bytes. A
  // first byte of 13 chooses the comma, 13 >> 2 = 3 gives 4 lines, and 7 + 3 * 41 % 509 gives
  // pieces of 130 bytes.
  const std::size_t most = (bytes[0] >> 2) + 1u, piece = 7 + (bytes[0] >> 2) * 41u % 509;
  const std::vector<Taken> one = recordsOf(data, separator, 0);
  if (recordsOf(data, separator, most) != one) {
    return "whole lines cut into other records than the records one by one";
  }
  // The temporary PiecedInput lives until the whole condition has been evaluated, so its
  // descriptor stays open while recordsOf reads, and its thread is joined before the next
  // comparison.
  if (recordsOf(PiecedInput(data, piece).fd(), separator, 0) != one) {
    return "reads that end elsewhere give other records";
  }
  if (recordsOf(PiecedInput(data, piece).fd(), separator, most) != one) {
    return "whole lines of reads that end elsewhere cut into other records";
  }
  return {};
}

}  // namespace fuzz
