#include "batch/batch_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "batch/best_assignment.h"
#include "batch/csv_format.h"
#include "batch/json_format.h"
#include "batch/line_reader.h"
#include "batch/lines_format.h"
#include "batch/nearest_weeks.h"
#include "batch/number_text.h"
#include "batch/output_buffer.h"
#include "batch/pattern_counts.h"
#include "batch/pattern_names.h"
#include "batch/quoted_text.h"
#include "batch/report_format.h"
#include "batch/roster_lines.h"
#include "batch/rotation.h"
#include "batch/rotation_format.h"
#include "batch/week_answer.h"
#include "batch/week_calculator.h"
#include "core/fault.h"
#include "engine4/variant.h"
#include "engine5/variant.h"

namespace {

constexpr const char* kStdinName = "(standard input)";
constexpr const char* kStdinSource = "-";

void report(const std::string& where, const std::string& what) {
  std::fprintf(stderr, "rotaplan: %s: %s\n", where.c_str(), what.c_str());
}

// A file name as messages and sources show it: escaped, and cut when very
// long.
std::string shown(const std::string& name) {
  return name == kStdinName ? name : visibleText(name, 256);
}

std::array<Count, 7> offByDayOf(const CalcState& s) {
  std::array<Count, 7> off{};
  for (int d = 1; d <= 7; ++d) off[d - 1] = s.offByDay[d];
  return off;
}

// One variant at work: its calculator and what each week adds with the
// options, kept from one week to the next.
class Side {
 public:
  explicit Side(const Variant& variant)
      : calculator_(variant),
        names_(patternNames(calculator_.state(), variant)),
        nearest_(variant) {}

  // Works out the week with what the options ask for. A week over the
  // variant's limit is a BadWeek.
  VariantAnswer work(const Week& week, const Options& options) {
    const CalcState& s = calculator_.calculate(week);
    VariantAnswer answer;
    answer.variant = &calculator_.variant();
    answer.names = &names_;
    answer.state = &s;
    if (options.best) {
      best_ = bestAssignment(calculator_.variant().offDaysPerRun, offByDayOf(s));
      answer.best = &best_;
    }
    if (options.explain) {
      const int offDays = calculator_.variant().offDaysPerRun;
      explanation_ = nearest_.explain(s, splitRunsOf(offDays, exchangeCounts(s, offDays)),
                                      best_.splitRuns, options.explainDistance);
      answer.explain = &explanation_;
    }
    return answer;
  }

  // The same, with a week over the limit refused in the answer.
  VariantAnswer workOrRefuse(const Week& week, const Options& options) {
    try {
      return work(week, options);
    } catch (const BadWeek& e) {
      refused_ = e.what();
      VariantAnswer answer;
      answer.variant = &calculator_.variant();
      answer.names = &names_;
      answer.refused = refused_;
      return answer;
    }
  }

  const CalcState& state() const { return calculator_.state(); }
  const PatternNames& names() const { return names_; }
  const Variant& variant() const { return calculator_.variant(); }

 private:
  WeekCalculator calculator_;
  PatternNames names_;
  NearestWeeks nearest_;
  BestAssignment best_;
  Explanation explanation_;
  std::string refused_;
};

class Batch {
 public:
  Batch(const Options& options, int outFd) : options_(options), out_(outFd) {
    if (options_.compare) {
      side_ = std::make_unique<Side>(rotaplan4Variant());
      five_ = std::make_unique<Side>(rotaplan5Variant());
    } else {
      side_ = std::make_unique<Side>(options.workDaysPerRun == 4 ? rotaplan4Variant()
                                                                 : rotaplan5Variant());
    }
    const CsvColumns columns{options_.best, options_.explain};
    if (options_.format == OutputFormat::Csv && options_.rotation) {
      appendRotationCsvHeader(out_.text(), side_->state());
    } else if (options_.format == OutputFormat::Csv && options_.compare) {
      appendCsvCompareHeader(out_.text(), side_->state(), side_->names(), five_->state(),
                             five_->names(), columns);
    } else if (options_.format == OutputFormat::Csv) {
      appendCsvHeader(out_.text(), side_->state(), side_->names(), columns);
    } else if (options_.format == OutputFormat::Lines) {
      appendLinesHeader(out_.text(), side_->state());
    }
  }

  // Reads one input to its end. Only a read error ends it early; a failure
  // to write the output passes on to the caller. name is the input's name in
  // messages; its records' source is "-" for standard input, else the name
  // shown safely.
  void readInput(const std::string& name, int fd) {
    source_ = name == kStdinName ? kStdinSource : shown(name);
    source_ += ':';
    sourceFile_ = source_.size();
    sourcePlain_ = !needsCsvQuotes(source_);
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
  // The source of the line is the file's part of source_ and the number.
  void readLine(const std::string& name, long number, std::string_view line) {
    try {
      const std::optional<LabelledWeek> week = parseLabelledWeekLine(line);
      if (!week) return;
      source_.resize(sourceFile_);
      appendNumber(source_, static_cast<Count>(number));
      const WeekSource source{source_, week->label, sourcePlain_};
      if (options_.compare) {
        compare(source, week->week);
      } else if (options_.rotation) {
        writeRotation(source, side_->work(week->week, options_));
      } else {
        write(source, side_->work(week->week, options_));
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

  // Both variants; a week that both refuse is a bad line.
  void compare(const WeekSource& source, const Week& week) {
    const VariantAnswer four = side_->workOrRefuse(week, options_);
    const VariantAnswer five = five_->work(week, options_);
    out_.week([&](std::string& text) {
      switch (options_.format) {
        case OutputFormat::Csv:
          appendCsvCompareRow(text, source, week, four, five, {options_.best, options_.explain});
          break;
        case OutputFormat::Json:
          appendJsonCompareLine(text, source, week, four, five);
          break;
        default:
          appendCompareReport(text, source, week, four, five);
          break;
      }
    });
  }

  // Appends the week's output whole, or nothing of it.
  void write(const WeekSource& source, const VariantAnswer& answer) {
    out_.week([&](std::string& text) {
      switch (options_.format) {
        case OutputFormat::Report:
          appendReportPage(text, source, answer);
          break;
        case OutputFormat::Csv:
          appendCsvRow(text, source, answer, {options_.best, options_.explain});
          break;
        case OutputFormat::Json:
          appendJsonLine(text, source, answer);
          break;
        case OutputFormat::Lines:
          appendLinesRows(text, source, linesOf(answer));
          break;
        case OutputFormat::LinesJson:
          appendLinesJson(text, source, daysOf(*answer.state), linesOf(answer));
          break;
      }
    });
  }

  // The week's lines in a cycle, written whole or not at all.
  void writeRotation(const WeekSource& source, const VariantAnswer& answer) {
    const int offDays = answer.variant->offDaysPerRun;
    const PatternCounts counts =
        answer.best != nullptr ? answer.best->patternCount : exchangeCounts(*answer.state, offDays);
    lineCount_.assign(counts.begin(),
                      counts.begin() + static_cast<long>(answer.names->codes.size()));
    const Rotation rotation = rotate(offDays, lineCount_, options_.maxWorkDays);
    out_.week([&](std::string& text) {
      switch (options_.format) {
        case OutputFormat::Csv:
          appendRotationCsvRows(text, source, *answer.names, rotation);
          break;
        case OutputFormat::Json:
          appendRotationJson(text, source, *answer.state, rotation);
          break;
        default:
          appendRotationReport(text, source, *answer.state, *answer.names, rotation);
          break;
      }
    });
  }

  // The roster lines of the answer: of the best assignment when there is one.
  const std::vector<RosterLine>& linesOf(const VariantAnswer& answer) {
    const int offDays = answer.variant->offDaysPerRun;
    rosterLines(
        offDays,
        answer.best != nullptr ? answer.best->patternCount : exchangeCounts(*answer.state, offDays),
        lines_);
    return lines_;
  }

  static Week daysOf(const CalcState& s) {
    Week days{};
    for (int d = 1; d <= 7; ++d) days[d - 1] = s.enteredRuns[d];
    return days;
  }

  const Options& options_;
  std::unique_ptr<Side> side_;  // the variant of the options; the 4-day one when comparing
  std::unique_ptr<Side> five_;  // the 5-day one when comparing
  OutputBuffer out_;
  std::vector<RosterLine> lines_;
  std::vector<Count> lineCount_;
  std::string source_;          // the source of the line: FILE: and the line number
  std::size_t sourceFile_ = 0;  // the length of FILE: in source_
  bool sourcePlain_ = false;    // FILE: holds nothing that a CSV field quotes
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
