/*
 * Opens the inputs one after another and passes what an InputReader gives to the sink, as blocks
 * of whole lines where both sides can, otherwise as single records. An input that cannot be opened
 * or read becomes a fault for the sink, and the run goes on with the next one. The byte count runs
 * on across the inputs, so it can be set against the total that inputBytes works out beforehand. A
 * stop request is checked here only between inputs; within one, reading ends through the reader or
 * an exception from the sink.
 */
#include "batch/run/run_inputs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "batch/input/input_reader.h"
#include "batch/text/quoted_text.h"

namespace batch {

namespace {

// The most bytes of whole lines handed on at once.
constexpr std::size_t kLinesBytesMax = 1 << 20;

// One input read to its end, or until the run stops.
void readInput(const Running& running, const std::string& name, int ordinal, int fd,
               const InputWait& wait, const RecordSink& sink, std::size_t& bytesBefore) {
  // Shared, because the sink may keep a record's source after the reading has moved on.
  auto source = std::make_shared<InputSource>(inputSourceOf(name, ordinal));
  InputReader reader(fd, {running.separator, running.sheet}, wait);
  // Called after each read and before the sink, since reading may change the form or the sheet.
  // The change goes into a new InputSource; a new sheet also needs a new prefix, so there the
  // source is built afresh, while a change of form alone copies the old one.
  const auto sameForm = [&] {
    if (reader.form().header == source->form.header &&
        reader.form().separator == source->form.separator && reader.sheet() == source->sheet) {
      return;
    }
    // records given out keep theirs
    auto changed = std::make_shared<InputSource>(
        reader.sheet() != source->sheet ? inputSourceOf(name, ordinal, reader.sheet()) : *source);
    changed->form = reader.form();
    source = std::move(changed);
  };
  // The reading alone, a failure said once (what the sink does may throw too).
  bool failed = false;
  const auto cannotRead = [&](const std::system_error& e) {
    sink.fault(source, "cannot read: " + e.code().message());
    failed = true;
  };
  // Only the reader's call stands inside the try, so a std::system_error thrown by the sink is not
  // reported as a failed read but passes on to the caller.
  const auto nextLines = [&]() -> std::optional<InputLines> {
    try {
      return reader.nextLines(sink.linesWanted(), kLinesBytesMax);
    } catch (const std::system_error& e) {
      cannotRead(e);
      return std::nullopt;
    }
  };
  const auto next = [&]() -> std::optional<InputRecord> {
    try {
      return reader.next();
    } catch (const std::system_error& e) {
      cannotRead(e);
      return std::nullopt;
    }
  };
  for (;;) {
    if (sink.lines) {
      if (const std::optional<InputLines> lines = nextLines()) {
        sameForm();
        sink.lines(source, *lines, bytesBefore + reader.bytesRead());
        continue;
      }
      // Nothing from nextLines means either a failed read, already reported, or no lines to cut at
      // this point. In the second case one record is read singly, and the loop then tries for
      // lines again.
      if (failed) break;
    }
    const std::optional<InputRecord> record = next();
    if (!record) break;
    sameForm();
    sink.record(source, *record, bytesBefore + reader.bytesRead());
  }
  bytesBefore += reader.bytesRead();
}

// An input that is a regular file the run writes to (its standard output or
// error), which it would read its own writing back from.
bool isOwnOutput(int fd) {
  // Device and inode together identify a file, so another name or a link to the output is
  // recognised too. Terminals and pipes are not regular files and pass.
  struct stat input {};
  if (::fstat(fd, &input) != 0 || !S_ISREG(input.st_mode)) return false;
  for (const int out : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat written {};
    if (::fstat(out, &written) == 0 && S_ISREG(written.st_mode) && written.st_dev == input.st_dev &&
        written.st_ino == input.st_ino) {
      return true;
    }
  }
  return false;
}

}  // namespace

InputSource inputSourceOf(const std::string& name, int ordinal, std::string_view sheet) {
  InputSource source;
  source.ordinal = ordinal;
  source.where = name == kStandardInput ? name : visibleText(name, 256);
  source.sheet = sheet;
  source.prefix = source.where + ':';
  if (!sheet.empty()) source.prefix += visibleText(sheet, 64) + ':';
  // Tested on the finished prefix, so the sheet's name counts as well.
  source.csvPlain = !needsCsvQuotes(source.prefix);
  return source;
}

void readInputs(const Running& running, const InputWait& wait, const RunStop& stop,
                const RecordSink& sink) {
  std::size_t bytes = 0;
  int ordinal = 0;
  const auto each = [&](const std::string& name) {
    if (stop.requested()) return;
    // Counted before the input is opened, so one that fails still takes its number: if the second
    // of three cannot be opened, the third keeps ordinal 3.
    ++ordinal;
    const auto fault = [&](const std::string& what) {
      sink.fault(std::make_shared<InputSource>(inputSourceOf(name)), what);
    };
    const bool standard = name == kStandardInput;
    // A closed descriptor 0 may have been opened onto /dev/null at the start
    // (keepStandardStreams), where reading would look like an empty input. The error of a
    // descriptor that is not open is given instead.
    if (standard && running.standardInputClosed) {
      fault(std::string("cannot read: ") + std::strerror(EBADF));
      return;
    }
    const int fd = standard ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      fault(std::string("cannot read: ") + std::strerror(errno));
      return;
    }
    if (isOwnOutput(fd)) {
      fault("input file is output file");
    } else {
      readInput(running, name, ordinal, fd, wait, sink, bytes);
    }
    if (!standard) ::close(fd);
  };
  if (running.files.empty()) each(kStandardInput);
  for (const std::string& name : running.files) each(name);
}

// One input that is no regular file, or whose status cannot be had, leaves the whole total
// unknown. A file named twice is counted twice, as it is also read twice.
std::optional<std::size_t> inputBytes(const Running& running) {
  std::size_t total = 0;
  const auto add = [&](int statResult, const struct stat& info) {
    if (statResult != 0 || !S_ISREG(info.st_mode)) return false;
    total += static_cast<std::size_t>(info.st_size);
    return true;
  };
  struct stat info {};
  if (running.files.empty()) {
    if (!add(::fstat(STDIN_FILENO, &info), info)) return std::nullopt;
  }
  for (const std::string& name : running.files) {
    const int got =
        name == kStandardInput ? ::fstat(STDIN_FILENO, &info) : ::stat(name.c_str(), &info);
    if (!add(got, info)) return std::nullopt;
  }
  return total;
}

}  // namespace batch
