#include "batch/run/week_work.h"

#include "batch/formats/pattern_names.h"
#include "batch/formats/variant_answer.h"
#include "batch/formats/week_source.h"
#include "batch/text/number_text.h"
#include "core/fault.h"
#include "planning/week/week_planner.h"

namespace batch {

namespace {

// What the run asks of the planner: what the options ask, and what the
// format needs (the roster lines).
planning::Questions questionsOf(const Asked& asked, const Format& format) {
  planning::Questions questions;
  questions.best = asked.best;
  questions.explain = asked.explain;
  questions.explainDistance = asked.explainDistance;
  questions.lines = format.needsLines;
  questions.rotation = asked.rotation;
  questions.cover = asked.cover;
  questions.tradeOff = asked.explain && asked.rules.weekendsOff.given();
  questions.rules = &asked.rules;
  return questions;
}

}  // namespace

void appendMessage(std::string& messages, std::string_view where, std::string_view what) {
  messages += "rotaplan: ";
  messages += where;
  messages += ": ";
  messages += what;
  messages += '\n';
}

// One variant at work: its planner, the names of its patterns, and the two
// as the format's writer takes them.
class WeekWork::Side {
 public:
  explicit Side(const Variant& variant)
      : variant_(variant),
        planner_(variant.engine),
        names_(patternNames(planner_.state(), variant)),
        format_{planner_.state(), variant, names_} {}

  VariantAnswer answer(const Week& week, const planning::Questions& asked) {
    return {planner_.answer(week, asked), variant_, names_};
  }
  // The same, with a week over the variant's limit refused in the answer.
  VariantAnswer answerOrRefuse(const Week& week, const planning::Questions& asked) {
    return {planner_.answerOrRefuse(week, asked), variant_, names_};
  }

  const FormatSide& format() const { return format_; }

 private:
  const Variant& variant_;
  planning::WeekPlanner planner_;
  PatternNames names_;
  FormatSide format_;
};

WeekWork::WeekWork(const Options& options, const Variants& variants)
    : compare_(options.asked.compare), asked_(questionsOf(options.asked, *options.writing.format)) {
  const bool four = compare_ || options.asked.workDaysPerRun == 4;
  side_ = std::make_unique<Side>(four ? variants.four : variants.five);
  if (compare_) five_ = std::make_unique<Side>(variants.five);
  writer_ = options.writing.format->makeWriter(
      {options.asked, side_->format(), compare_ ? &five_->format() : nullptr, options.writing});
}

WeekWork::~WeekWork() = default;

ExitStatus WeekWork::record(const InputSource& source, const InputRecord& record, std::string& out,
                            std::string& messages) {
  // A fault of the whole input (line 0) is shown with its name alone.
  const auto where = [&] {
    return record.line > 0 ? source.prefix + std::to_string(record.line) : source.where;
  };
  if (!record.fault.empty()) {
    appendMessage(messages, where(), record.fault);
    return kExitBadInput;
  }
  if (!record.warning.empty()) {  // a row passed over on purpose: no bad line
    appendMessage(messages, where(), "warning: " + record.warning);
    return kExitDone;
  }
  const std::size_t mark = out.size();
  try {
    const std::optional<LabelledWeek> week = readWeekRecord(record.text, source.form, scratch_);
    if (!week) return kExitDone;
    sourceText_.assign(source.prefix);
    appendNumber(sourceText_, static_cast<Count>(record.line));
    write(out, week->week,
          {sourceText_, week->label, source.csvPlain, source.ordinal, record.line});
    if (const std::string_view note = writer_->weekNote(); !note.empty()) {
      appendMessage(messages, where(), note);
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
    out.resize(mark);
    throw;
  }
}

// One variant, or both side by side; a week that both refuse is a bad line.
void WeekWork::write(std::string& out, const Week& week, const WeekSource& source) {
  if (compare_) {
    const VariantAnswer four = side_->answerOrRefuse(week, asked_);
    const VariantAnswer five = five_->answer(week, asked_);
    writer_->appendCompareWeek(out, source, week, four, five);
  } else {
    writer_->appendWeek(out, source, week, side_->answer(week, asked_));
  }
}

}  // namespace batch
