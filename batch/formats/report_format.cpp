/*
 * Lays out a week's answer as plain text in three shapes: a printed page, a table of both
 * variants, and the cycle of a rotation. ReportWriter takes the rotation when the answer holds one
 * and the page otherwise; the comparison has its own entry. The page passes one ReportPage from
 * section to section, while the rotation appends straight to the output string. Longer sentences
 * arrive as whole paragraphs from the wording helpers and are broken into lines here.
 */
#include "batch/formats/report_format.h"

#include <string_view>

#include "batch/formats/explain_text.h"
#include "batch/formats/paragraph.h"
#include "batch/formats/rules_text.h"
#include "batch/text/number_text.h"
#include "batch/text/quoted_text.h"
#include "core/calc_state.h"
#include "core/pattern_codes.h"
#include "output/count_form.h"
#include "output/report.h"
#include "output/report_page.h"
#include "output/report_text.h"
#include "planning/assignment/roster_lines.h"

namespace batch {

namespace {

using report_text::kTextWidth;

// DayName counts from 1 for Monday, so 6 and 7 are the weekend. The count is passed in because the
// exchange, the best assignment and the cover each have their own.
void weekendsLine(ReportPage& page, const CalcState& s, Count runs) {
  page.start().add("Runs with ").add(s.DayName[6]).add(" and ").add(s.DayName[7]).add(" off:");
  page.addCount(runs).end();
}

// A text line of the report: the tab, the text, the line end.
void appendLine(std::string& out, std::string_view text) {
  ReportPage(out).text(text);
}

// The words of a paragraph as text lines of at most kTextWidth characters.
void writeParagraph(ReportPage& page, std::string_view text) {
  forEachLineOf(text, kTextWidth, [&](std::string_view line) { page.text(line); });
}

void appendParagraph(std::string& out, std::string_view text) {
  ReportPage page(out);
  writeParagraph(page, text);
}

// Blank, rule, blank: the end of a section of the batch's own.
void sectionEnd(ReportPage& page) {
  page.blank();
  page.rule();
  page.blank();
}

// What the batch report adds between the results and the maker's notice.
// An assignment of the days off: its split figures, its weekend-off runs and
// its runs per pattern.
void writeAssignment(ReportPage& page, const VariantAnswer& a,
                     const planning::BestAssignment& assignment, Count weekendsOff) {
  page.start().add("Runs with split days off:").addCount(assignment.splitRuns).end();
  page.start().add(a.variant.texts.secondSplitLabel).addCount(assignment.splitCount2).end();
  weekendsLine(page, *a.answer.state, weekendsOff);
  page.blank();
  for (std::size_t i = 0; i < a.names.codes.size(); ++i) {
    // patternCount runs parallel to the codes and texts of a.names, so one index serves all three.
    // Patterns without runs get no line.
    if (assignment.patternCount[i] > 0) {
      page.start().add(a.names.texts[i]).add(':').addCount(assignment.patternCount[i]).end();
    }
  }
}

// The fewest runs that leave no work uncovered, their spare cover per day
// and their assignment.
void writeCover(ReportPage& page, const VariantAnswer& a, const planning::Cover& cover) {
  page.text("Full cover:");
  page.blank();
  // Without a cover there are no figures to read; the section still closes with its rule so that
  // what follows starts as usual.
  if (!cover.exists) {
    writeParagraph(page, noCoverSentence());
    sectionEnd(page);
    return;
  }
  page.start().add("Runs that leave no work uncovered:").addCount(cover.runCount).end();
  page.start().add("Spare cover (runs at work beyond the need):");
  page.end();
  for (int d = 1; d <= 7; ++d) {
    // The spare figures count from 0 and the day names from 1, hence d - 1: Monday is spare[0]
    // beside DayName[1]. Days with nothing to spare are left out, so the heading may stand with no
    // day below it.
    if (cover.spare[static_cast<std::size_t>(d - 1)] <= 0) continue;
    page.start().add(a.answer.state->DayName[d]).add(':');
    page.addCount(cover.spare[static_cast<std::size_t>(d - 1)]).end();
  }
  page.blank();
  writeAssignment(page, a, cover.best, cover.weekendsOff);
  // Empty when the order of the cover's lines was not asked for. The blank line is written only
  // with the text, since sectionEnd adds a blank of its own.
  const std::string ordered =
      coverOrderSentences(a.answer.agreement, *a.answer.rules, *a.answer.state);
  if (!ordered.empty()) {
    page.blank();
    writeParagraph(page, ordered);
  }
  sectionEnd(page);
}

// Adds the weekend figure first, then the optional sections, each closed by its own rule: best
// assignment, explanation, full cover. The weekend rule's sentences speak of "the best assignment
// below", so the assignment has to stay after them.
void writeExtraSection(ReportPage& page, const VariantAnswer& a) {
  const CalcState& s = *a.answer.state;
  weekendsLine(page, s, a.answer.weekendsOff);
  if (a.answer.rules->weekendsOff.given()) {
    page.blank();
    writeParagraph(page, weekendRuleSentences(a.answer));
  }
  sectionEnd(page);
  // Both the assignment and its weekend count are taken through the bestGiven accessors. The plain
  // best member is what the weekend rule's sentences quote as the figure without the rule, so the
  // two should not be mixed here.
  if (const planning::BestAssignment* best = a.answer.bestGiven()) {
    page.text("Best assignment of days off:");
    page.blank();
    writeAssignment(page, a, *best, a.answer.bestGivenWeekendsOff());
    sectionEnd(page);
  }
  if (a.answer.explain != nullptr) {
    writeParagraph(page, explainSentences(*a.answer.explain));
    // The trade-off belongs to the explanation's section: without an explanation it is not
    // printed, even when it is there.
    if (a.answer.tradeOff != nullptr) {
      page.blank();
      writeParagraph(page, tradeOffSentence(*a.answer.tradeOff));
    }
    sectionEnd(page);
  }
  if (a.answer.cover != nullptr) writeCover(page, a, *a.answer.cover);
}

// "North depot (weeks.txt:3)", or the source alone.
void writeSourceLine(ReportPage& page, const WeekSource& source) {
  page.start();
  if (!source.label.empty()) page.add(source.label).add(" (");
  page.add(source.source);
  if (!source.label.empty()) page.add(')');
  page.end();
}

void appendSourceLine(std::string& out, const WeekSource& source) {
  ReportPage page(out);
  writeSourceLine(page, source);
}

// Text that already fills the width comes back whole, so a long value pushes its row wider instead
// of losing characters. The size test also keeps the unsigned subtraction from wrapping.
std::string padLeft(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string padRight(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// The width of the sentences below a rotation's cycle.
constexpr std::size_t kRotationWidth = 72;

// The rotation of a week: a line naming the week, what its lines are (the
// roster's positions), the cycle as a table (line, Mo..Su with OFF or ON,
// the days off), then the longest stretch, the weekend-off lines and the
// largest gap, with rules beyond the work-stretch limit (or lines that break
// one) the verdict in a few sentences, and an empty line.
void appendRotationReport(std::string& out, const WeekSource& from, const CalcState& s,
                          const PatternNames& names, const planning::Rotation& r,
                          const planning::LabourRules& rules,
                          const planning::AgreementFindings& agreement) {
  if (!from.label.empty()) {
    out += visibleText(from.label, 60);
    out += " (";
    out += visibleText(from.source, 200);
    out += ")";
  } else {
    out += visibleText(from.source, 200);
  }
  out += ": rotation of ";
  appendNumber(out, static_cast<Count>(r.codes.size()));
  out += r.codes.size() == 1 ? " line" : " lines";
  out += " for";
  for (int d = 1; d <= 7; ++d) {
    out += ' ';
    appendNumber(out, s.enteredRuns[d]);
  }
  out += "\n\n";
  // The heading has been written by now and reads "rotation of 0 lines"; the table and the figures
  // below it would have nothing to show.
  if (r.codes.empty()) {
    out += "No full-week runs, no lines to rotate.\n\n";
    return;
  }
  out +=
      "The lines are the roster's positions: the operator of position P works\n"
      "line P in the first week and moves on a line a week.\n\n";
  out += "Line ";
  for (int d = 1; d <= 7; ++d) out += "  " + s.DayName[d] + " ";
  out += "  Days off\n";
  std::string number;
  for (std::size_t i = 0; i < r.codes.size(); ++i) {
    number.clear();
    appendNumber(number, static_cast<Count>(i + 1));
    // Numbers are set right in four columns under "Line": 12 gets two blanks, 12345 none. Without
    // the test the unsigned subtraction would wrap to a huge count.
    out.append(number.size() < 4 ? 4 - number.size() : 0, ' ');
    out += number;
    out += ' ';
    // Both cell texts are five characters wide, which matches the header's two blanks, day name
    // and blank when the names have two letters.
    for (bool off : planning::rosterLineOf(r.codes[i]).off) out += off ? "  OFF" : "  ON ";
    out += "  ";
    out += names.textOf(r.codes[i]);
    if (pattern_codes::weekendOff(r.codes[i])) out += "  (weekend off)";
    out += '\n';
  }
  out += '\n';
  // An order that breaks a rule also takes this branch when a rule verdict follows, because the
  // sentences below then tell what fails. The other branch has to explain the broken work-stretch
  // limit by itself.
  if (r.feasible() || rotationHasRuleVerdict(r)) {
    out += "Longest work stretch: ";
    appendNumber(out, r.figures.longestWork);
    out += " days (at most ";
    appendNumber(out, rules.blocks.maxWorkDays);
    out += ")\n";
  } else {
    out += "No order keeps every work stretch within ";
    appendNumber(out, rules.blocks.maxWorkDays);
    out += " days. The least any order can do is ";
    appendNumber(out, r.smallestMaxWorkDays);
    out += ", as this one does.\nLongest work stretch: ";
    appendNumber(out, r.figures.longestWork);
    out += " days\n";
  }
  out += "Weekend-off lines: ";
  appendNumber(out, static_cast<Count>(r.weekendLines.size()));
  out += " of ";
  appendNumber(out, static_cast<Count>(r.codes.size()));
  out += "\nLargest gap between weekend-off lines: ";
  // The gap has a meaning only when at least one line has its weekend off.
  if (r.weekendLines.empty()) {
    out += "none";
  } else {
    appendNumber(out, r.largestWeekendGap);
    out += r.largestWeekendGap == 1 ? " week" : " weeks";
  }
  out += '\n';
  // The verdict's sentences already end with the faulty lines, so the separate sentence is used
  // only when there is no verdict; otherwise they would appear twice.
  const std::string said = rotationHasRuleVerdict(r)
                               ? rotationVerdictSentences(r, rules, agreement, names)
                               : faultyLinesSentence(r, names);
  // Each paragraph brings its own blank line in front, so an empty text leaves no trace in the
  // output.
  const auto paragraph = [&](const std::string& text) {
    if (text.empty()) return;
    out += '\n';
    forEachLineOf(text, kRotationWidth, [&](std::string_view line) {
      out += line;
      out += '\n';
    });
  };
  paragraph(said);
  // These follow the verdict because they build on it: for a best assignment with no possible
  // order and no possible roster, the verdict is cut short and leaves the list of rules to the
  // roster's sentences.
  if (rotationHasRuleVerdict(r)) {
    paragraph(rosterSentences(agreement, rules, s.runCount));
    if (agreement.cover != nullptr) paragraph(agreementCoverSentences(*agreement.cover, rules, s));
  }
  out += '\n';
}

}  // namespace

// writeReportEnd has to come last, as it closes the page, and the extra section belongs between
// the results and that end.
void appendReportPage(std::string& out, const WeekSource& source, const VariantAnswer& answer) {
  ReportPage page(out);
  writeSourceLine(page, source);
  writeReportResults(page, *answer.answer.state, answer.variant);
  writeExtraSection(page, answer);
  writeReportEnd(page);
}

void appendCompareReport(std::string& out, const WeekSource& source, const Week& days,
                         const VariantAnswer& four, const VariantAnswer& five) {
  constexpr std::size_t kName = 24, kValue = 14, kDay = 6;
  // Either side may be refused and then has no state, so the day names come from the one that has.
  // At least one of the two must have been answered.
  const CalcState& names = four.answer.state != nullptr ? *four.answer.state : *five.answer.state;
  appendSourceLine(out, source);
  out += '\n';
  std::string head = padRight("", kDay), runs = padRight("Runs", kDay);
  Count total = 0;
  for (int d = 1; d <= 7; ++d) {
    head += padLeft(names.DayName[d], kDay);
    // days counts from 0 while the names count from 1. The total column on the right is one
    // character wider than a day's column.
    runs += padLeft(std::to_string(days[d - 1]), kDay);
    total += days[d - 1];
  }
  appendLine(out, head + padLeft("Week", kDay + 1));
  appendLine(out, runs + padLeft(std::to_string(total), kDay + 1));
  out += '\n';

  const VariantAnswer* sides[2] = {&four, &five};
  // valueOf is called only for a side with a state, so the functions passed in may read a.state
  // freely; a refused side shows "-" in its column.
  const auto row = [&](std::string_view name, auto valueOf) {
    std::string line = padRight(std::string(name), kName);
    for (const VariantAnswer* a : sides) {
      line += padLeft(a->answer.state == nullptr ? "-" : valueOf(a->answer), kValue);
    }
    appendLine(out, line);
  };
  appendLine(out,
             padRight("", kName) + padLeft("4-day weeks", kValue) + padLeft("5-day weeks", kValue));
  {
    std::string line = padRight("Full-week runs", kName);
    for (const VariantAnswer* a : sides) {
      const planning::WeekAnswer& side = a->answer;
      line +=
          padLeft(side.state == nullptr ? "refused" : std::to_string(side.state->runCount), kValue);
    }
    appendLine(out, line);
  }
  row("Extras", [](const planning::WeekAnswer& a) { return std::to_string(a.state->totalExtras); });
  row("Split runs", [](const planning::WeekAnswer& a) {
    return std::to_string(a.splitRuns) + " (" + std::to_string(a.splitPercent) + " %)";
  });
  row("Runs with " + names.DayName[6] + " and " + names.DayName[7] + " off",
      [](const planning::WeekAnswer& a) { return std::to_string(a.weekendsOff); });
  // The rules are read from the 4-day side for both columns, even when that side is refused, so
  // they must be present there.
  if (four.answer.rules->weekendsOff.given()) {
    row("Weekend-off runs needed", [](const planning::WeekAnswer& a) {
      return std::to_string(a.weekendsNeeded) +
             (a.exchangeMeetsWeekendRule ? " (met)" : " (short)");
    });
  }
  // One side is enough to call for the row, since a refused side may have no assignment. A side
  // that was answered is then read without a further test, so both answered sides must carry one.
  if (four.answer.best != nullptr || five.answer.best != nullptr) {
    row("Best split runs",
        [](const planning::WeekAnswer& a) { return std::to_string(a.bestGiven()->splitRuns); });
  }
  // The same condition as for the best assignment: an answered side must have its cover when the
  // other has one. A cover that does not exist shows as "none".
  if (four.answer.cover != nullptr || five.answer.cover != nullptr) {
    row("Runs for full cover", [](const planning::WeekAnswer& a) {
      return a.cover->exists ? std::to_string(a.cover->runCount) : std::string("none");
    });
  }
  // Set by the first note, so that one blank line parts the table from the notes, however many
  // follow, and none is added when there are no notes.
  bool notes = false;
  for (const VariantAnswer* a : sides) {
    const std::string side = a == &four ? "4-day weeks: " : "5-day weeks: ";
    if (a->answer.state == nullptr) {
      if (!notes) out += '\n';
      notes = true;
      appendParagraph(out, side + "refused: " + std::string(a->answer.refused) + ".");
    } else if (a->answer.explain != nullptr) {
      if (!notes) out += '\n';
      notes = true;
      appendParagraph(out, side + explainSentences(*a->answer.explain));
    }
  }
  out += '\n';
}

namespace {

class ReportWriter final : public FormatWriter {
 public:
  void appendWeek(std::string& out, const WeekSource& source, const Week&,
                  const VariantAnswer& a) override {
    // A rotation replaces the page altogether; the two are not printed together.
    if (a.answer.rotation != nullptr) {
      appendRotationReport(out, source, *a.answer.state, a.names, *a.answer.rotation,
                           *a.answer.rules, a.answer.agreement);
    } else {
      appendReportPage(out, source, a);
    }
  }
  void appendCompareWeek(std::string& out, const WeekSource& source, const Week& days,
                         const VariantAnswer& four, const VariantAnswer& five) override {
    appendCompareReport(out, source, days, four, five);
  }
};

}  // namespace

// Leaves takes at its defaults, unlike the line formats, which switch compare, explain and
// rotation off.
const Format kReportFormat{
    .name = "report",
    .help =
        "  --format report    the printed page of each week (the default); with\n"
        "                     --compare a table of both kinds\n",
    .makeWriter = makeWriterOf<ReportWriter>,
};

}  // namespace batch
