/*
 * Turns input records into the output text of a run, one week at a time. The options are first
 * translated into questions for the planner, and one side per variant in use answers them. For
 * each record the week is read, its source text is built, and either compare or write hands the
 * answers to the writer of the chosen format. A record that fails leaves the output as it was and
 * becomes a message and an exit status. The source text and board id are members rewritten for
 * each record, so one object can work on only one record at a time.
 */
#include "batch/week_work.h"

#include "batch/csv_format.h"
#include "batch/html_format.h"
#include "batch/ics_format.h"
#include "batch/json_format.h"
#include "batch/lines_format.h"
#include "batch/number_text.h"
#include "batch/pattern_names.h"
#include "batch/quoted_text.h"
#include "batch/report_format.h"
#include "batch/rotation_format.h"
#include "batch/variant_answer.h"
#include "batch/week_source.h"
#include "core/fault.h"
#include "planning/week/week_planner.h"

namespace {

// What the options ask of the planner.
planning::Questions questionsOf(const Options& options) {
  planning::Questions asked;
  asked.best = options.best;
  asked.explain = options.explain;
  asked.explainDistance = options.explainDistance;
  // The two formats of lines read the answer's lines through a pointer without a check in write,
  // so the question has to be asked here for both.
  asked.lines = options.format == OutputFormat::Lines || options.format == OutputFormat::LinesJson;
  // The roster board shows the lines of every week.
  if (options.format == OutputFormat::Html) asked.lines = true;
  asked.rotation = options.rotation;
  asked.cover = options.cover;
  // The trade-off is asked for only when there is an explanation to hold it and a rule on weekends
  // off to weigh.
  asked.tradeOff = options.explain && options.rules.weekendsOff.given();
  // Keeps a pointer, not a copy: the rules must stay in place for as long as these questions are
  // used.
  asked.rules = &options.rules;
  return asked;
}

// The week's lines in a cycle.
void writeRotation(std::string& text, OutputFormat format, const WeekSource& source,
                   const VariantAnswer& a) {
  // The caller has made sure that there is a rotation; write tests the pointer before it comes
  // here.
  const planning::Rotation& rotation = *a.answer.rotation;
  switch (format) {
    case OutputFormat::Csv:
      appendRotationCsvRows(text, source, a.names, rotation, *a.answer.rules);
      break;
    case OutputFormat::Json:
      appendRotationJson(text, source, *a.answer.state, a.names, rotation, *a.answer.rules);
      break;
    default:
      appendRotationReport(text, source, *a.answer.state, a.names, rotation, *a.answer.rules);
      break;
  }
}

}  // namespace

InputSource inputSourceOf(const std::string& name, int ordinal) {
  InputSource source;
  source.ordinal = ordinal;
  // Other names are escaped and cut to 256 characters once here, so that messages and source
  // fields show the same harmless form.
  source.where = name == kStandardInput ? name : visibleText(name, 256);
  source.prefix = source.where + ':';
  // Settled once per input instead of once per week: the line number adds only digits, so a prefix
  // such as "weeks.csv:" that needs no quotes still needs none as "weeks.csv:12".
  source.csvPlain = !needsCsvQuotes(source.prefix);
  return source;
}

// Both texts are appended as they stand, so whatever comes from outside must be escaped before it
// gets here.
void appendMessage(std::string& messages, std::string_view where, std::string_view what) {
  messages += "rotaplan: ";
  messages += where;
  messages += ": ";
  messages += what;
  messages += '\n';
}

// One variant at work: its planner and the names of its patterns.
class WeekWork::Side {
 public:
  // Members are initialized in the order of their declaration, whatever the order written here:
  // the planner must stay declared before the names, and both before the CSV and HTML sides, which
  // are built from them.
  Side(const Variant& variant, const Options& options)
      : variant_(variant),
        planner_(variant.engine),
        names_(patternNames(planner_.state(), variant)),
        csv_{planner_.state(),
             names_,
             {options.best, options.explain, options.rules.weekendsOff.given(), options.cover}},
        html_(planner_.state(), names_, variant) {}

  // The result refers to this side's names, so it must not outlive the side.
  VariantAnswer answer(const Week& week, const planning::Questions& asked) {
    return {planner_.answer(week, asked), variant_, names_};
  }
  // The same, with a week over the variant's limit refused in the answer.
  VariantAnswer answerOrRefuse(const Week& week, const planning::Questions& asked) {
    return {planner_.answerOrRefuse(week, asked), variant_, names_};
  }

  const CalcState& state() const { return planner_.state(); }
  const CsvSide& csv() const { return csv_; }
  const HtmlSide& html() const { return html_; }

 private:
  const Variant& variant_;
  planning::WeekPlanner planner_;
  PatternNames names_;
  CsvSide csv_;
  HtmlSide html_;
};

// Without a comparison five_ stays null, so only code that has checked the compare option may use
// it. Any run length other than 4 picks the 5-day variant.
WeekWork::WeekWork(const Options& options, const Variants& variants)
    : options_(options), asked_(questionsOf(options)) {
  if (options_.compare) {
    side_ = std::make_unique<Side>(variants.four, options);
    five_ = std::make_unique<Side>(variants.five, options);
  } else {
    side_ = std::make_unique<Side>(options.workDaysPerRun == 4 ? variants.four : variants.five,
                                   options);
  }
}

// Defined here because deleting a Side needs its full definition, which the header does not have.
WeekWork::~WeekWork() = default;

// The header has to match the rows that follow: the rotation's CSV rows have columns of their own,
// and so do those of a comparison. A format without a branch, such as JSON, starts with no text.
void WeekWork::appendHeader(std::string& text) const {
  if (options_.format == OutputFormat::Csv && options_.rotation) {
    appendRotationCsvHeader(text, side_->state(), options_.rules);
  } else if (options_.format == OutputFormat::Csv && options_.compare) {
    appendCsvCompareHeader(text, side_->csv(), five_->csv());
  } else if (options_.format == OutputFormat::Csv) {
    appendCsvHeader(text, side_->csv());
  } else if (options_.format == OutputFormat::Lines) {
    appendLinesHeader(text, side_->state());
  } else if (options_.format == OutputFormat::Html) {
    appendBoardHead(text, options_.compare               ? "4-day and 5-day weeks"
                          : options_.workDaysPerRun == 4 ? "4-day weeks"
                                                         : "5-day weeks");
  }
}

void WeekWork::appendFooter(std::string& text) const {
  if (options_.format == OutputFormat::Html) appendBoardEnd(text);
}

ExitStatus WeekWork::record(const InputSource& source, const InputRecord& record, std::string& out,
                            std::string& messages) {
  // A fault of the whole input (line 0) is shown with its name alone.
  const auto where = [&] {
    return record.line > 0 ? source.prefix + std::to_string(record.line) : source.where;
  };
  // The reader has already found this record faulty, so its text is not parsed.
  if (!record.fault.empty()) {
    appendMessage(messages, where(), record.fault);
    return kExitBadInput;
  }
  // Remembers where this record's output starts. If 120 bytes were added to 500 before an
  // exception, the handlers cut the text back to 500.
  const std::size_t mark = out.size();
  try {
    const std::optional<LabelledWeek> week = readWeekRecord(record.text, source.form, scratch_);
    // A record without a week, such as a blank line, counts as done and writes nothing.
    if (!week) return kExitDone;
    sourceText_.assign(source.prefix);
    appendNumber(sourceText_, static_cast<Count>(record.line));
    sourcePlain_ = source.csvPlain;
    if (options_.format == OutputFormat::Html) {
      boardId_.assign(1, 'w');
      appendNumber(boardId_, source.ordinal);
      boardId_ += '-';
      appendNumber(boardId_, static_cast<Count>(record.line));
    }
    if (options_.compare) {
      compare(out, week->week, week->label);
    } else {
      write(out, week->week, week->label);
    }
    return kExitDone;
  } catch (const BadWeek& e) {
    out.resize(mark);
    appendMessage(messages, where(), e.what());
    return kExitBadInput;
  } catch (const InternalError& e) {
    out.resize(mark);
    appendMessage(messages, where(), std::string("internal error, please report it: ") + e.what());
    return kExitInternal;
  } catch (const Fault& e) {
    out.resize(mark);
    appendMessage(messages, where(), std::string("internal error, please report it: ") + e.what());
    return kExitInternal;
  } catch (...) {
    // Any other exception goes on to the caller, who still finds only whole records in the output.
    out.resize(mark);
    throw;
  }
}

// Both variants; a week that both refuse is a bad line.
void WeekWork::compare(std::string& text, const Week& week, const std::string_view label) {
  // The source is a view of sourceText_, which must not change until the row is written.
  const WeekSource source{sourceText_, label, sourcePlain_};
  const VariantAnswer four = side_->answerOrRefuse(week, asked_);
  // What this call throws passes to the handlers in record; nothing has been appended yet at this
  // point.
  const VariantAnswer five = five_->answer(week, asked_);
  switch (options_.format) {
    case OutputFormat::Csv:
      appendCsvCompareRow(text, source, week, side_->csv(), four, five_->csv(), five);
      break;
    case OutputFormat::Json:
      appendJsonCompareLine(text, source, week, four, five);
      break;
    case OutputFormat::Html:
      appendBoardCompareWeek(text, boardId_, source, week, side_->html(), four, five_->html(),
                             five);
      break;
    default:
      appendCompareReport(text, source, week, four, five);
      break;
  }
}

void WeekWork::write(std::string& text, const Week& week, const std::string_view label) {
  const WeekSource source{sourceText_, label, sourcePlain_};
  const VariantAnswer a = side_->answer(week, asked_);
  // The roster board and the calendars of the rotation.
  if (options_.format == OutputFormat::Html) {
    // The board and the calendars are written before the test for a rotation: writeRotation has no
    // case for them and would give them the plain report.
    appendBoardWeek(text, boardId_, source, side_->html(), a);
    return;
  }
  if (options_.format == OutputFormat::Ics) {
    // Calendars need both a rotation in the answer and a start date in the options; neither is
    // checked here.
    appendRotationCalendars(text, source, side_->html().names(), *a.answer.rotation,
                            *options_.start);
    return;
  }
  // A rotation takes the place of the week's usual output in the remaining formats.
  if (a.answer.rotation != nullptr) {
    writeRotation(text, options_.format, source, a);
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
}
