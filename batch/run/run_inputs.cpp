#include "batch/run/run_inputs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "batch/input/record_reader.h"
#include "batch/text/quoted_text.h"

namespace batch {

namespace {

// The most bytes of whole lines handed on at once.
constexpr std::size_t kLinesBytesMax = 1 << 20;

// One input read to its end, or until the run stops.
void readInput(const Running& running, const std::string& name, int ordinal, int fd,
               const InputWait& wait, const RecordSink& sink, std::size_t& bytesBefore) {
  auto source = std::make_shared<InputSource>(inputSourceOf(name, ordinal));
  RecordReader reader(fd, running.separator, wait);
  const auto sameForm = [&] {
    if (reader.form().header == source->form.header &&
        reader.form().separator == source->form.separator) {
      return;
    }
    auto changed = std::make_shared<InputSource>(*source);  // records given out keep theirs
    changed->form = reader.form();
    source = std::move(changed);
  };
  for (;;) {
    std::optional<InputLines> lines;
    std::optional<InputRecord> record;
    try {
      if (sink.lines) lines = reader.nextLines(sink.linesWanted(), kLinesBytesMax);
      if (!lines) record = reader.next();
    } catch (const std::system_error& e) {
      sink.fault(source, "cannot read: " + e.code().message());
      break;
    }
    if (!lines && !record) break;
    sameForm();
    if (lines) {
      sink.lines(source, *lines, bytesBefore + reader.bytesRead());
    } else {
      sink.record(source, *record, bytesBefore + reader.bytesRead());
    }
  }
  bytesBefore += reader.bytesRead();
}

// An input that is a regular file the run writes to (its standard output or
// error), which it would read its own writing back from.
bool isOwnOutput(int fd) {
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

InputSource inputSourceOf(const std::string& name, int ordinal) {
  InputSource source;
  source.ordinal = ordinal;
  source.where = name == kStandardInput ? name : visibleText(name, 256);
  source.prefix = source.where + ':';
  source.csvPlain = !needsCsvQuotes(source.prefix);
  return source;
}

void readInputs(const Running& running, const InputWait& wait, const RunStop& stop,
                const RecordSink& sink) {
  std::size_t bytes = 0;
  int ordinal = 0;
  const auto each = [&](const std::string& name) {
    if (stop.requested()) return;
    ++ordinal;
    const auto fault = [&](const std::string& what) {
      sink.fault(std::make_shared<InputSource>(inputSourceOf(name)), what);
    };
    const bool standard = name == kStandardInput;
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
