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

#include "batch/csv_format.h"
#include "batch/html_format.h"
#include "batch/ics_format.h"
#include "batch/json_format.h"
#include "batch/line_reader.h"
#include "batch/lines_format.h"
#include "batch/number_text.h"
#include "batch/output_buffer.h"
#include "batch/pattern_names.h"
#include "batch/quoted_text.h"
#include "batch/report_format.h"
#include "batch/rotation_format.h"
#include "batch/variant_answer.h"
#include "batch/week_line.h"
#include "core/fault.h"
#include "planning/week_planner.h"

namespace {

void report(const std::string& where, const std::string& what) {
  std::fprintf(stderr, "rotaplan: %s: %s\n", where.c_str(), what.c_str());
}

// A file name as messages and sources show it: escaped, and cut when very
// long; standard input as kStandardInput.
std::string shown(const std::string& name) {
  return name == kStandardInput ? name : visibleText(name, 256);
}

// What the options ask of the planner.
Questions questionsOf(const Options& options) {
  Questions asked;
  asked.best = options.best;
  asked.explain = options.explain;
  asked.explainDistance = options.explainDistance;
  asked.lines = options.format == OutputFormat::Lines || options.format == OutputFormat::LinesJson;
  // The roster board shows the lines of every week.
  if (options.format == OutputFormat::Html) asked.lines = true;
  asked.rotation = options.rotation;
  asked.cover = options.cover;
  asked.tradeOff = options.explain && options.rules.weekendsOff.given();
  asked.rules = options.rules;
  return asked;
}

// One variant at work: its planner and the names of its patterns.
class Side {
 public:
  Side(const Variant& variant, const Options& options)
      : variant_(variant),
        planner_(variant.engine),
        names_(patternNames(planner_.state(), variant)),
        csv_{planner_.state(),
             names_,
             {options.best, options.explain, options.rules.weekendsOff.given(), options.cover}},
        html_(planner_.state(), names_, variant) {}

  VariantAnswer answer(const Week& week, const Questions& asked) {
    return {planner_.answer(week, asked), variant_, names_};
  }
  // The same, with a week over the variant's limit refused in the answer.
  VariantAnswer answerOrRefuse(const Week& week, const Questions& asked) {
    return {planner_.answerOrRefuse(week, asked), variant_, names_};
  }

  const CalcState& state() const { return planner_.state(); }
  const CsvSide& csv() const { return csv_; }
  const HtmlSide& html() const { return html_; }

 private:
  const Variant& variant_;
  WeekPlanner planner_;
  PatternNames names_;
  CsvSide csv_;
  HtmlSide html_;
};

class Batch {
 public:
  Batch(const Options& options, const Variants& variants, int outFd)
      : options_(options), asked_(questionsOf(options)), out_(outFd) {
    if (options_.compare) {
      side_ = std::make_unique<Side>(variants.four, options);
      five_ = std::make_unique<Side>(variants.five, options);
    } else {
      side_ = std::make_unique<Side>(options.workDaysPerRun == 4 ? variants.four : variants.five,
                                     options);
    }
    writeHeader();
  }

  // Reads one input to its end. Only a read error ends it early; a failure
  // to write the output passes on to the caller. name is the input's name in
  // messages and sources, kStandardInput for standard input.
  void readInput(const std::string& name, int fd) {
    source_ = shown(name);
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
        fail(kExitBadInput);
        return;
      }
      if (!line) return;
      if (line->tooLong) {
        report(shown(name) + ":" + std::to_string(number),
               "a line longer than " + std::to_string(LineReader::kMaxLine) +
                   " bytes, passed over: " + quotedText(line->text));
        fail(kExitBadInput);
        continue;
      }
      readLine(name, number, line->text);
    }
  }

  void readFile(const std::string& name) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      report(shown(name), std::string("cannot read: ") + std::strerror(errno));
      fail(kExitBadInput);
      return;
    }
    readInput(name, fd);
    ::close(fd);
  }

  int finish() {
    if (options_.format == OutputFormat::Html) board_.appendEnd(out_.text());
    out_.flush();
    return status_;
  }

 private:
  void writeHeader() {
    std::string& text = out_.text();
    if (options_.format == OutputFormat::Csv && options_.rotation) {
      appendRotationCsvHeader(text, side_->state(), options_.rules);
    } else if (options_.format == OutputFormat::Csv && options_.compare) {
      appendCsvCompareHeader(text, side_->csv(), five_->csv());
    } else if (options_.format == OutputFormat::Csv) {
      appendCsvHeader(text, side_->csv());
    } else if (options_.format == OutputFormat::Lines) {
      appendLinesHeader(text, side_->state());
    } else if (options_.format == OutputFormat::Html) {
      board_.appendHead(text, options_.compare               ? "4-day and 5-day weeks"
                              : options_.workDaysPerRun == 4 ? "4-day weeks"
                                                             : "5-day weeks");
    }
  }

  // The worst outcome so far decides the exit status.
  void fail(ExitStatus status) {
    if (status > status_) status_ = status;
  }

  // The source of the line is the file's part of source_ and the number.
  void readLine(const std::string& name, long number, std::string_view line) {
    const auto where = [&] { return shown(name) + ":" + std::to_string(number); };
    try {
      const std::optional<LabelledWeek> week = parseLabelledWeekLine(line);
      if (!week) return;
      source_.resize(sourceFile_);
      appendNumber(source_, static_cast<Count>(number));
      const WeekSource source{source_, week->label, sourcePlain_};
      if (options_.compare) {
        compare(source, week->week);
      } else {
        write(source, week->week, side_->answer(week->week, asked_));
      }
    } catch (const BadWeek& e) {
      report(where(), e.what());
      fail(kExitBadInput);
    } catch (const InternalError& e) {
      report(where(), std::string("internal error, please report it: ") + e.what());
      fail(kExitInternal);
    } catch (const Fault& e) {
      report(where(), std::string("internal error, please report it: ") + e.what());
      fail(kExitInternal);
    }
  }

  // Both variants; a week that both refuse is a bad line.
  void compare(const WeekSource& source, const Week& week) {
    const VariantAnswer four = side_->answerOrRefuse(week, asked_);
    const VariantAnswer five = five_->answer(week, asked_);
    out_.week([&](std::string& text) {
      switch (options_.format) {
        case OutputFormat::Csv:
          appendCsvCompareRow(text, source, week, side_->csv(), four, five_->csv(), five);
          break;
        case OutputFormat::Json:
          appendJsonCompareLine(text, source, week, four, five);
          break;
        case OutputFormat::Html:
          board_.appendCompareWeek(text, source, week, side_->html(), four, five_->html(), five);
          break;
        default:
          appendCompareReport(text, source, week, four, five);
          break;
      }
    });
  }

  // Appends the week's output whole, or nothing of it.
  void write(const WeekSource& source, const Week& week, const VariantAnswer& a) {
    out_.week([&](std::string& text) {
      // The roster board and the calendars of the rotation.
      if (options_.format == OutputFormat::Html) {
        board_.appendWeek(text, source, side_->html(), a);
        return;
      }
      if (options_.format == OutputFormat::Ics) {
        appendRotationCalendars(text, source, side_->html().names(), *a.answer.rotation,
                                *options_.start);
        return;
      }
      if (a.answer.rotation != nullptr) {
        writeRotation(text, source, a);
        return;
      }
      switch (options_.format) {
        case OutputFormat::Report:
          appendReportPage(text, source, a);
          break;
        case OutputFormat::Csv:
          appendCsvRow(text, source, week, side_->csv(), a);
          break;
        case OutputFormat::Json:
          appendJsonLine(text, source, a);
          break;
        case OutputFormat::Lines:
          appendLinesRows(text, source, *a.answer.lines);
          break;
        case OutputFormat::LinesJson:
          appendLinesJson(text, source, week, *a.answer.lines);
          break;
        case OutputFormat::Html:
        case OutputFormat::Ics:
          break;  // written above
      }
    });
  }

  // The week's lines in a cycle.
  void writeRotation(std::string& text, const WeekSource& source, const VariantAnswer& a) {
    const Rotation& rotation = *a.answer.rotation;
    switch (options_.format) {
      case OutputFormat::Csv:
        appendRotationCsvRows(text, source, a.names, rotation);
        break;
      case OutputFormat::Json:
        appendRotationJson(text, source, *a.answer.state, a.names, rotation);
        break;
      default:
        appendRotationReport(text, source, *a.answer.state, a.names, rotation);
        break;
    }
  }

  const Options& options_;
  const Questions asked_;
  std::unique_ptr<Side> side_;  // the variant of the options; the 4-day one when comparing
  std::unique_ptr<Side> five_;  // the 5-day one when comparing
  OutputBuffer out_;
  HtmlBoard board_;             // the page of --format html
  std::string source_;          // the source of the line: FILE: and the line number
  std::size_t sourceFile_ = 0;  // the length of FILE: in source_
  bool sourcePlain_ = false;    // FILE: holds nothing that a CSV field quotes
  ExitStatus status_ = kExitDone;
};

}  // namespace

int runBatch(const Options& options, const Variants& variants, int outFd) {
  Batch batch(options, variants, outFd);
  if (options.files.empty()) batch.readInput(kStandardInput, STDIN_FILENO);
  for (const std::string& name : options.files) {
    if (name == kStandardInput) {
      batch.readInput(kStandardInput, STDIN_FILENO);
    } else {
      batch.readFile(name);
    }
  }
  return batch.finish();
}
