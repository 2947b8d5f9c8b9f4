#include "batch/report_format.h"

#include <string_view>

#include "batch/explain_text.h"
#include "batch/paragraph.h"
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
void writeExtraSection(ReportPage& page, const VariantAnswer& a) {
  const CalcState& s = *a.answer.state;
  weekendsLine(page, s, a.answer.weekendsOff);
  sectionEnd(page);
  if (a.answer.best == nullptr) return;
  const BestAssignment& best = *a.answer.best;
  page.text("Best assignment of days off:");
  page.blank();
  page.start().add("Runs with split days off:").addCount(best.splitRuns).end();
  page.start().add(a.variant.texts.secondSplitLabel).addCount(best.splitCount2).end();
  weekendsLine(page, s, a.answer.bestWeekendsOff);
  page.blank();
  for (std::size_t i = 0; i < a.names.codes.size(); ++i) {
    if (best.patternCount[i] > 0) {
      page.start().add(a.names.texts[i]).add(':').addCount(best.patternCount[i]).end();
    }
  }
  sectionEnd(page);
  if (a.answer.explain == nullptr) return;
  writeParagraph(page, explainSentences(*a.answer.explain));
  sectionEnd(page);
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

std::string padLeft(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string padRight(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

}  // namespace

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
  const CalcState& names = four.answer.state != nullptr ? *four.answer.state : *five.answer.state;
  appendSourceLine(out, source);
  out += '\n';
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
      const WeekAnswer& side = a->answer;
      line +=
          padLeft(side.state == nullptr ? "refused" : std::to_string(side.state->runCount), kValue);
    }
    appendLine(out, line);
  }
  row("Extras", [](const WeekAnswer& a) { return std::to_string(a.state->totalExtras); });
  row("Split runs", [](const WeekAnswer& a) {
    const Count split = a.splitRuns;
    const Count runCount = a.state->runCount;
    const Count percent = runCount > 0 ? engine_steps::percentOfRuns(split, runCount) : 0;
    return std::to_string(split) + " (" + std::to_string(percent) + " %)";
  });
  row("Runs with " + names.DayName[6] + " and " + names.DayName[7] + " off",
      [](const WeekAnswer& a) { return std::to_string(a.weekendsOff); });
  if (four.answer.best != nullptr || five.answer.best != nullptr) {
    row("Best split runs", [](const WeekAnswer& a) { return std::to_string(a.best->splitRuns); });
  }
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
