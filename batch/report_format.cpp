/*
 * Turns a week's answer into report text appended to the caller's string, either a full page for
 * one variant or a table with both variants side by side. The page hands one ReportPage from
 * writer to writer: source, results, optional sections, closing part. An optional section is
 * printed when its pointer in the answer is set. The table is built from padded strings instead,
 * one column per variant, and a side without a state is shown as refused rather than read.
 */
#include "batch/report_format.h"

#include <string_view>

#include "batch/explain_text.h"
#include "batch/paragraph.h"
#include "batch/rules_text.h"
#include "core/calc_state.h"
#include "engine_steps/steps.h"
#include "output/count_form.h"
#include "output/report.h"
#include "output/report_page.h"
#include "output/report_text.h"

namespace {

using report_text::kTextWidth;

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
void writeAssignment(ReportPage& page, const VariantAnswer& a, const planning::BestAssignment& assignment,
                     Count weekendsOff) {
  page.start().add("Runs with split days off:").addCount(assignment.splitRuns).end();
  page.start().add(a.variant.texts.secondSplitLabel).addCount(assignment.splitCount2).end();
  weekendsLine(page, *a.answer.state, weekendsOff);
  page.blank();
  for (std::size_t i = 0; i < a.names.codes.size(); ++i) {
    // patternCount runs parallel to names.codes and names.texts, so the order of the codes must
    // match the one the counts were made in. Patterns that no run has are left out.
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
  // Without a cover the other fields are not read. The section is still closed here, because
  // writeExtraSection adds no end after this call.
  if (!cover.exists) {
    writeParagraph(page, noCoverSentence());
    sectionEnd(page);
    return;
  }
  page.start().add("Runs that leave no work uncovered:").addCount(cover.runCount).end();
  page.start().add("Spare cover (runs at work beyond the need):");
  page.end();
  for (int d = 1; d <= 7; ++d) {
    // Days with nothing to spare are skipped. DayName counts from 1 and spare from 0, so day 7
    // reads spare[6].
    if (cover.spare[static_cast<std::size_t>(d - 1)] <= 0) continue;
    page.start().add(a.answer.state->DayName[d]).add(':');
    page.addCount(cover.spare[static_cast<std::size_t>(d - 1)]).end();
  }
  page.blank();
  writeAssignment(page, a, cover.best, cover.weekendsOff);
  sectionEnd(page);
}

void writeExtraSection(ReportPage& page, const VariantAnswer& a) {
  const CalcState& s = *a.answer.state;
  weekendsLine(page, s, a.answer.weekendsOff);
  if (a.answer.rules->weekendsOff.given()) {
    page.blank();
    writeParagraph(page, weekendRuleSentences(a.answer));
  }
  sectionEnd(page);
  if (const planning::BestAssignment* best = a.answer.bestGiven()) {
    page.text("Best assignment of days off:");
    page.blank();
    // The weekend count passed here belongs to the best assignment; the one printed at the start
    // of the section above belongs to the answer itself.
    writeAssignment(page, a, *best, a.answer.bestGivenWeekendsOff());
    sectionEnd(page);
  }
  if (a.answer.explain != nullptr) {
    writeParagraph(page, explainSentences(*a.answer.explain));
    // The trade-off shares the explanation's section, so without an explanation it is not printed.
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

// Text already as wide comes back whole, so a long value pushes the line out instead of losing
// digits. With width 6, "12" gets four spaces in front.
std::string padLeft(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string padRight(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

}  // namespace

// The state is dereferenced without a check, so the answer must have one; only the comparison
// takes a refused answer.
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
  // Day names come from whichever side has a state, so at least one side must have one.
  const CalcState& names = four.answer.state != nullptr ? *four.answer.state : *five.answer.state;
  appendSourceLine(out, source);
  out += '\n';
  // Both lines use the same widths, so each need stands under its day: 6 characters for the first
  // column, 6 for each of the seven days and 7 for the total, 55 when nothing overflows.
  std::string head = padRight("", kDay), runs = padRight("Runs", kDay);
  Count total = 0;
  for (int d = 1; d <= 7; ++d) {
    head += padLeft(names.DayName[d], kDay);
    runs += padLeft(std::to_string(days[d - 1]), kDay);
    total += days[d - 1];
  }
  appendLine(out, head + padLeft("Week", kDay + 1));
  appendLine(out, runs + padLeft(std::to_string(total), kDay + 1));
  out += '\n';

  const VariantAnswer* sides[2] = {&four, &five};
  // valueOf is called only for a side with a state, so the lambdas below can read a.state
  // directly; the other side gets a dash.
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
    // Written out rather than through row() because a side without a state says "refused" here,
    // not a dash.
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
    const Count split = a.splitRuns;
    const Count runCount = a.state->runCount;
    // A week without runs shows 0 percent, and percentOfRuns is not called with a zero run count.
    const Count percent = runCount > 0 ? engine_steps::percentOfRuns(split, runCount) : 0;
    return std::to_string(split) + " (" + std::to_string(percent) + " %)";
  });
  row("Runs with " + names.DayName[6] + " and " + names.DayName[7] + " off",
      [](const planning::WeekAnswer& a) { return std::to_string(a.weekendsOff); });
  if (four.answer.rules->weekendsOff.given()) {
    row("Weekend-off runs needed", [](const planning::WeekAnswer& a) {
      // The word comes from the stored flag, not from a comparison made here: a need of 4 reads "4
      // (met)" or "4 (short)".
      return std::to_string(a.weekendsNeeded) +
             (a.exchangeMeetsWeekendRule ? " (met)" : " (short)");
    });
  }
  if (four.answer.best != nullptr || five.answer.best != nullptr) {
    row("Best split runs",
        [](const planning::WeekAnswer& a) { return std::to_string(a.bestGiven()->splitRuns); });
  }
  if (four.answer.cover != nullptr || five.answer.cover != nullptr) {
    row("Runs for full cover", [](const planning::WeekAnswer& a) {
      return a.cover->exists ? std::to_string(a.cover->runCount) : std::string("none");
    });
  }
  // Set once the blank line before the notes is out, so two notes share one blank line and a table
  // without notes gets none here.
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
