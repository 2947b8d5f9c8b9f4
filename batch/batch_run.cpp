#include "batch/batch_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <system_error>
#include <vector>

#include "batch/best_assignment.h"
#include "batch/csv_format.h"
#include "batch/json_format.h"
#include "batch/line_reader.h"
#include "batch/output_buffer.h"
#include "batch/pattern_names.h"
#include "batch/quoted_text.h"
#include "batch/report_format.h"
#include "batch/rotation.h"
#include "batch/rotation_format.h"
#include "batch/week_calculator.h"
#include "core/fault.h"
#include "engine4/variant.h"
#include "engine5/variant.h"

namespace {

constexpr const char* kStdinName = "(standard input)";

void report(const std::string& where, const std::string& what) {
  std::fprintf(stderr, "rotaplan: %s: %s\n", where.c_str(), what.c_str());
}

// A file name as messages and sources show it: escaped, and cut when very
// long.
std::string shown(const std::string& name) {
  return name == kStdinName ? name : visibleText(name, 256);
}

class Batch {
 public:
  Batch(const Options& options, int outFd)
      : options_(options),
        calculator_(options.workDaysPerRun == 4 ? rotaplan4Variant() : rotaplan5Variant()),
        names_(patternNames(calculator_.state(), calculator_.variant())),
        out_(outFd) {
    if (options_.format == OutputFormat::Csv && options_.rotation) {
      appendRotationCsvHeader(out_.text(), calculator_.state());
    } else if (options_.format == OutputFormat::Csv) {
      appendCsvHeader(out_.text(), calculator_.state(), names_, options_.best);
    }
  }

  // Reads one input to its end. Only a read error ends it early; a failure
  // to write the output passes on to the caller.
  void readInput(const std::string& name, int fd) {
    LineReader reader(fd);
    for (long number = 1;; ++number) {
      std::optional<LineReader::Line> line;
      try {
        line = reader.next();
      } catch (const std::system_error& e) {
        report(shown(name), "cannot read: " + e.code().message());
        failed_ = true;
        return;
      }
      if (!line) return;
      if (line->tooLong) {
        report(shown(name) + ":" + std::to_string(number),
               "a line longer than " + std::to_string(LineReader::kMaxLine) +
                   " bytes, passed over: " + quotedText(line->text));
        failed_ = true;
        continue;
      }
      readLine(name, number, line->text);
    }
  }

  void readFile(const std::string& name) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      report(shown(name), std::string("cannot read: ") + std::strerror(errno));
      failed_ = true;
      return;
    }
    readInput(name, fd);
    ::close(fd);
  }

  int finish() {
    out_.flush();
    return failed_ ? 1 : 0;
  }

 private:
  void readLine(const std::string& name, long number, std::string_view line) {
    try {
      const std::optional<Week> week = parseWeekLine(line);
      if (!week) return;
      const CalcState& s = calculator_.calculate(*week);
      const BestAssignment* best = nullptr;
      if (options_.best) {
        std::array<Count, 7> off{};
        for (int d = 1; d <= 7; ++d) off[d - 1] = s.offByDay[d];
        best_ = bestAssignment(calculator_.variant().offDaysPerRun, off);
        best = &best_;
      }
      if (options_.rotation) {
        writeRotation(name, number, s, best);
      } else {
        write(s, best);
      }
    } catch (const BadWeek& e) {
      report(shown(name) + ":" + std::to_string(number), e.what());
      failed_ = true;
    } catch (const Fault& e) {
      report(shown(name) + ":" + std::to_string(number),
             std::string("cannot work out: ") + e.what());
      failed_ = true;
    }
  }

  // Appends the week's output whole, or nothing of it.
  void write(const CalcState& s, const BestAssignment* best) {
    std::string& text = out_.text();
    const std::size_t mark = text.size();
    try {
      switch (options_.format) {
        case OutputFormat::Report:
          appendReportPage(text, s, calculator_.variant(), names_, best);
          break;
        case OutputFormat::Csv:
          appendCsvRow(text, s, names_, best);
          break;
        case OutputFormat::Json:
          appendJsonLine(text, s, names_, best);
          break;
      }
    } catch (...) {
      text.resize(mark);
      throw;
    }
    out_.weekDone();
  }

  // The week's lines in a cycle, written whole or not at all.
  void writeRotation(const std::string& name, long number, const CalcState& s,
                     const BestAssignment* best) {
    std::vector<Count>& lines = lineCount_;
    lines.clear();
    for (std::size_t i = 0; i < names_.codes.size(); ++i) {
      lines.push_back(best != nullptr ? best->patternCount[i] : s.patternCount[names_.codes[i]]);
    }
    const Rotation rotation =
        rotate(calculator_.variant().offDaysPerRun, lines, options_.maxWorkDays);
    const std::string source = (name == kStdinName ? std::string("-") : visibleText(name, 256)) +
                               ":" + std::to_string(number);
    const WeekSource from{source, ""};
    std::string& text = out_.text();
    const std::size_t mark = text.size();
    try {
      switch (options_.format) {
        case OutputFormat::Report:
          appendRotationReport(text, from, s, names_, rotation);
          break;
        case OutputFormat::Csv:
          appendRotationCsvRows(text, from, names_, rotation);
          break;
        case OutputFormat::Json:
          appendRotationJson(text, from, s, rotation);
          break;
      }
    } catch (...) {
      text.resize(mark);
      throw;
    }
    out_.weekDone();
  }

  const Options& options_;
  WeekCalculator calculator_;
  PatternNames names_;
  OutputBuffer out_;
  BestAssignment best_;
  std::vector<Count> lineCount_;
  bool failed_ = false;
};

}  // namespace

int runBatch(const Options& options, int outFd) {
  Batch batch(options, outFd);
  if (options.files.empty()) batch.readInput(kStdinName, STDIN_FILENO);
  for (const std::string& name : options.files) {
    if (name == "-") {
      batch.readInput(kStdinName, STDIN_FILENO);
    } else {
      batch.readFile(name);
    }
  }
  return batch.finish();
}
