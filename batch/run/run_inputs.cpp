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

// One input read to its end, or until the run stops.
void readInput(const Running& running, const std::string& name, int ordinal, int fd,
               const InputWait& wait, const RecordSink& sink, std::size_t& bytesBefore) {
  auto source = std::make_shared<InputSource>(inputSourceOf(name, ordinal));
  InputReader reader(fd, {running.separator, running.sheet}, wait);
  for (;;) {
    std::optional<InputRecord> record;
    try {
      record = reader.next();
    } catch (const std::system_error& e) {
      sink.fault(source, "cannot read: " + e.code().message());
      break;
    }
    if (!record) break;
    if (reader.form().header != source->form.header ||
        reader.form().separator != source->form.separator || reader.sheet() != source->sheet) {
      // records given out keep theirs
      auto changed = std::make_shared<InputSource>(
          reader.sheet() != source->sheet ? inputSourceOf(name, ordinal, reader.sheet()) : *source);
      changed->form = reader.form();
      source = std::move(changed);
    }
    sink.record(source, *record, bytesBefore + reader.bytesRead());
  }
  bytesBefore += reader.bytesRead();
}

}  // namespace

InputSource inputSourceOf(const std::string& name, int ordinal, std::string_view sheet) {
  InputSource source;
  source.ordinal = ordinal;
  source.where = name == kStandardInput ? name : visibleText(name, 256);
  source.sheet = sheet;
  source.prefix = source.where + ':';
  if (!sheet.empty()) source.prefix += visibleText(sheet, 64) + ':';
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
    if (name == kStandardInput) {
      readInput(running, name, ordinal, STDIN_FILENO, wait, sink, bytes);
      return;
    }
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      sink.fault(std::make_shared<InputSource>(inputSourceOf(name)),
                 std::string("cannot read: ") + std::strerror(errno));
      return;
    }
    readInput(running, name, ordinal, fd, wait, sink, bytes);
    ::close(fd);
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
