/*
 * Writes the results of a pass as a page of text, reading the state and changing only the page's
 * string. The results come first, in sections for the runs per day, the patterns and the extras,
 * and the maker's notice and form feed close the page. Short lists are filled up with blank lines
 * so that what follows keeps its place. The printer and the line list both get their text from the
 * same writer.
 */
#include "output/report.h"

#include <string_view>

#include "core/calc_state.h"
#include "output/count_form.h"
#include "output/makers_notice.h"
#include "output/report_page.h"
#include "output/variant.h"
#include "output/variant_texts.h"

namespace {

// The lines that the pattern and the extras lists fill at least.
constexpr int kPatternLines = 9;
constexpr int kExtrasLines = 5;

// The entry goes straight into the page's string between the tab and the line end, so start and
// end must enclose it.
void dayLine(ReportPage& page, const CalcState& state, int day, Count value) {
  appendDayEntry(page.start().out(), state, day, value);
  page.end();
}

void splitLine(ReportPage& page, std::string_view label, Count count, Count percent) {
  appendSplitEntry(page.start().out(), label, count, percent);
  page.end();
}

}  // namespace

ReportPage& ReportPage::addCount(Count value) {
  appendCountForm(out_, value);
  return *this;
}

void writeReportResults(ReportPage& page, const CalcState& state, const Variant& variant) {
  appendReportTitle(page.start().out(), variant.texts);
  page.end();
  page.section("Runs per day:");
  for (int day = 1; day <= 7; ++day) dayLine(page, state, day, state.enteredRuns[day]);
  page.blank();
  page.start().add("Daily runs per week:").addCount(state.weeklyRuns).end();

  page.section("Runs by days off:");
  int patterns = 0;
  // Ascending codes list the patterns by their first day off, then the next: 137 comes before 245.
  for (int code = variant.engine.patternCodeMin; code <= variant.engine.patternCodeMax; ++code) {
    if (state.patternCount[code] <= 0) continue;
    appendPatternEntry(page.start().out(), state, variant, code);
    page.end();
    ++patterns;
  }
  // Four patterns leave five blank lines. The test is needed because blank converts its argument
  // to an unsigned size, and a negative one would become huge.
  if (patterns < kPatternLines) page.blank(kPatternLines - patterns);
  page.start().add(variant.texts.runsLabel).addCount(state.runCount).end();
  splitLine(page, variant.texts.firstSplitLabel, state.splitCount1, state.splitPercent1);
  splitLine(page, variant.texts.secondSplitLabel, state.splitCount2, state.splitPercent2);

  page.section("Extras:");
  int extrasDays = 0;
  for (int day = 1; day <= 7; ++day) {
    if (state.extrasByDay[day] <= 0) continue;
    dayLine(page, state, day, state.extrasByDay[day]);
    ++extrasDays;
  }
  // Filled up in the same way: two days with extras leave three blank lines.
  if (extrasDays < kExtrasLines) page.blank(kExtrasLines - extrasDays);
  page.start().add("Total extras:").addCount(state.totalExtras).end();
  page.blank();
  page.rule();
  page.blank();
}

void writeReportEnd(ReportPage& page) {
  // An empty text in the table comes out as a blank line without the tab.
  for (std::string_view line : makers_notice::kReportTexts) page.text(line);
  page.formFeed();
}

void writeReport(ReportPage& page, const CalcState& state, const Variant& variant) {
  writeReportResults(page, state, variant);
  writeReportEnd(page);
}

std::vector<std::string> reportLines(const CalcState& state, const Variant& variant) {
  std::string text;
  ReportPage page(text);
  writeReport(page, state, variant);
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    // Copies the part of text from at up to its line feed, so a blank line becomes an empty string
    // and the last one is the form feed alone.
    lines.emplace_back(text, at, end - at);
    at = end + 1;
  }
  return lines;
}
