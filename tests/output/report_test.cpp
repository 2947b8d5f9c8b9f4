#include "output/report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/makers_notice.h"
#include "output_fixture.h"

namespace {

std::string tab(const std::string& text) {
  return "         " + text;
}

const std::string kSeparator = tab(std::string(60, '='));

// The maker's notice as it closes every page, lines 47 to 58.
std::vector<std::string> noticeLines() {
  std::vector<std::string> lines;
  // An empty notice line stays empty instead of becoming nine blanks, as the comparison is exact.
  for (const std::string& text : makers_notice::reportLines()) {
    lines.push_back(text.empty() ? "" : tab(text));
  }
  return lines;
}

// Line n of the page, counted from 1 as the printer counts them.
const std::string& line(const std::vector<std::string>& page, std::size_t n) {
  // at() throws on a page that is too short, and also for n = 0, where n - 1 wraps to the largest
  // size. The result refers into page, which must outlive it.
  return page.at(n - 1);
}

// Both ends are included. When from is past to nothing is checked, which is what a full list
// needs: nine patterns give the range 30 to 29.
void expectBlank(const std::vector<std::string>& page, std::size_t from, std::size_t to) {
  for (std::size_t n = from; n <= to; ++n) EXPECT_EQ(line(page, n), "") << "line " << n;
}

}  // namespace

TEST(Report, FiveDaySixOnEveryDayWholePage) {
  const Variant& v = rotaplan5Variant();
  CalcState s(v.engine);
  computeWeek(s, v, {6, 6, 6, 6, 6, 6, 6});
  // The figures agree with each other: 8 runs of 5 days cover 40 of the 42 daily runs, and the
  // extras on Tu and We make up the other 2. The one split pattern, We/Fr, is 1 of 8 runs, 12.5 %,
  // shown as 13.
  std::vector<std::string> expected = {
      tab("Restwise For 5-Day Weeks : Version 1.0"),
      "",
      kSeparator,
      "",
      tab("Runs per day:"),
      "",
      tab("Mo: 6 "),
      tab("Tu: 6 "),
      tab("We: 6 "),
      tab("Th: 6 "),
      tab("Fr: 6 "),
      tab("Sa: 6 "),
      tab("Su: 6 "),
      "",
      tab("Daily runs per week: 42 "),
      "",
      kSeparator,
      "",
      tab("Runs by days off:"),
      "",
      tab("Mo/Tu: 2 "),
      tab("Tu/We: 1 "),
      tab("We/Th: 1 "),
      tab("We/Fr: 1 "),
      tab("Th/Fr: 1 "),
      tab("Sa/Su: 2 "),
      "",
      "",
      "",
      tab("Total 5-day runs: 8 "),
      tab("Split days off: 1 ( 13 %)"),
      tab("Split weekdays off: 1 ( 13 %)"),
      "",
      kSeparator,
      "",
      tab("Extras:"),
      "",
      tab("Tu: 1 "),
      tab("We: 1 "),
      "",
      "",
      "",
      tab("Total extras: 2 "),
      "",
      kSeparator,
      "",
  };
  for (const std::string& notice : noticeLines()) expected.push_back(notice);
  // The form feed is a line of its own: 46 lines above, 12 of notice and this one make 59.
  expected.push_back("\f");
  ASSERT_EQ(expected.size(), 59u);
  EXPECT_EQ(reportLines(s, v), expected);
}

TEST(Report, FourDaySixOnEveryDay) {
  const Variant& v = rotaplan4Variant();
  CalcState s(v.engine);
  computeWeek(s, v, {6, 6, 6, 6, 6, 6, 6});
  const auto page = reportLines(s, v);
  ASSERT_EQ(page.size(), 59u);
  EXPECT_EQ(line(page, 1), tab("Restwise For 4-Day Weeks : Version 1.0"));
  EXPECT_EQ(line(page, 7), tab("Mo: 6 "));
  EXPECT_EQ(line(page, 13), tab("Su: 6 "));
  EXPECT_EQ(line(page, 15), tab("Daily runs per week: 42 "));
  const std::vector<std::string> patterns(page.begin() + 20, page.begin() + 25);
  EXPECT_EQ(patterns,
            (std::vector<std::string>{tab("Mo/Tu/We: 2 "), tab("Mo/Tu/Th: 1 "), tab("Mo/We/Th: 1 "),
                                      tab("Tu/We/Th: 2 "), tab("Fr/Sa/Su: 4 ")}));
  expectBlank(page, 26, 29);
  EXPECT_EQ(line(page, 30), tab("Total 4-day runs: 10 "));
  EXPECT_EQ(line(page, 31), tab("2-1 split days off: 2 ( 20 %)"));
  EXPECT_EQ(line(page, 32), tab("1-1-1 split days off: 0 ( 0 %)"));
  EXPECT_EQ(line(page, 38), tab("Tu: 1 "));
  EXPECT_EQ(line(page, 39), tab("We: 1 "));
  expectBlank(page, 40, 42);
  EXPECT_EQ(line(page, 43), tab("Total extras: 2 "));
  EXPECT_EQ(line(page, 59), "\f");
}

TEST(Report, AllDaysZeroKeepsTheFullPage) {
  for (const Variant* v : {&rotaplan4Variant(), &rotaplan5Variant()}) {
    CalcState s(v->engine);
    computeWeek(s, *v, {0, 0, 0, 0, 0, 0, 0});
    const auto page = reportLines(s, *v);
    ASSERT_EQ(page.size(), 59u);
    const char* days[] = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};
    for (int d = 0; d < 7; ++d) EXPECT_EQ(line(page, 7 + d), tab(std::string(days[d]) + ": 0 "));
    EXPECT_EQ(line(page, 15), tab("Daily runs per week: 0 "));
    expectBlank(page, 21, 29);
    EXPECT_EQ(line(page, 30), tab(std::string(v->texts.runsLabel) + " 0 "));
    // With no runs there is nothing to divide by, and the share must still print as 0 %.
    EXPECT_EQ(line(page, 31), tab(std::string(v->texts.firstSplitLabel) + " 0 ( 0 %)"));
    EXPECT_EQ(line(page, 32), tab(std::string(v->texts.secondSplitLabel) + " 0 ( 0 %)"));
    expectBlank(page, 38, 42);
    EXPECT_EQ(line(page, 43), tab("Total extras: 0 "));
  }
}

TEST(Report, EightPatternsLeaveOneBlankLine) {
  const Variant& v = rotaplan4Variant();
  CalcState s(v.engine);
  computeWeek(s, v, {4, 9, 5, 5, 7, 9, 2});
  const auto page = reportLines(s, v);
  ASSERT_EQ(page.size(), 59u);
  EXPECT_EQ(line(page, 21), tab("Mo/Tu/Su: 2 "));
  EXPECT_EQ(line(page, 28), tab("Fr/Sa/Su: 1 "));
  expectBlank(page, 29, 29);
  EXPECT_EQ(line(page, 30), tab("Total 4-day runs: 10 "));
  EXPECT_EQ(line(page, 38), tab("Tu: 1 "));
  expectBlank(page, 39, 42);
}

// No week gives more than nine patterns or more than five days with extras, so
// these states are built directly.
TEST(Report, LongerListsPushThePageDown) {
  const Variant& v = rotaplan4Variant();
  const int codes[] = {123, 124, 125, 126, 127, 134, 135, 136, 137, 145};
  const char* texts[] = {"Mo/Tu/We", "Mo/Tu/Th", "Mo/Tu/Fr", "Mo/Tu/Sa", "Mo/Tu/Su",
                         "Mo/We/Th", "Mo/We/Fr", "Mo/We/Sa", "Mo/We/Su", "Mo/Th/Fr"};
  // The expected length is 59 plus each line beyond nine patterns or five extras days: 10 and 7
  // give 59 + 1 + 2 = 62.
  const struct {
    int patterns;
    int extrasDays;
    std::size_t lines;
  } cases[] = {{10, 0, 60}, {9, 5, 59}, {0, 6, 60}, {10, 7, 62}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.patterns << " patterns, " << c.extrasDays << " extras days");
    CalcState s(v.engine);
    startPass(s, v.engine);
    // Each pattern gets a different count, so a line in the wrong place or with another pattern's
    // count fails.
    for (int i = 0; i < c.patterns; ++i) s.patternCount[codes[i]] = i + 1;
    for (int d = 1; d <= c.extrasDays; ++d) s.extrasByDay[d] = 1;
    // Set apart from the pattern counts, which add up to 45 with nine patterns; the page must show
    // the 55 of the state, not a sum of its own.
    s.runCount = 55;
    s.totalExtras = c.extrasDays;
    const auto page = reportLines(s, v);
    ASSERT_EQ(page.size(), c.lines);
    const std::size_t patternLines = c.patterns > 9 ? c.patterns : 9;
    const std::size_t runsLine = 21 + patternLines;
    for (int i = 0; i < c.patterns; ++i) {
      EXPECT_EQ(line(page, 21 + i),
                tab(std::string(texts[i]) + ": " + std::to_string(i + 1) + " "));
    }
    expectBlank(page, 21 + c.patterns, runsLine - 1);
    EXPECT_EQ(line(page, runsLine), tab("Total 4-day runs: 55 "));
    EXPECT_EQ(line(page, runsLine + 4), kSeparator);
    EXPECT_EQ(line(page, runsLine + 6), tab("Extras:"));
    const std::size_t firstExtras = runsLine + 8;
    const char* days[] = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};
    for (int d = 0; d < c.extrasDays; ++d) {
      EXPECT_EQ(line(page, firstExtras + d), tab(std::string(days[d]) + ": 1 "));
    }
    const std::size_t extrasLines = c.extrasDays > 5 ? c.extrasDays : 5;
    expectBlank(page, firstExtras + c.extrasDays, firstExtras + extrasLines - 1);
    EXPECT_EQ(line(page, firstExtras + extrasLines),
              tab("Total extras: " + std::to_string(c.extrasDays) + " "));
    // Taken from the end because the page length varies: the last 13 lines without the form feed
    // are the 12 of the notice.
    const std::vector<std::string> tail(page.end() - 13, page.end() - 1);
    EXPECT_EQ(tail, noticeLines());
    EXPECT_EQ(page.back(), "\f");
  }
}

// The limit of 69 is the indent of 9 plus the 60 of the separator. Large counts make the longest
// texts, and each line with text must also start right after the indent.
TEST(Report, EveryLineFitsTheTabAndSixtyNineColumns) {
  const struct {
    const Variant& variant;
    Week week;
  } cases[] = {
      {rotaplan4Variant(), {3121, 3121, 3121, 3121, 3121, 3121, 3121}},
      {rotaplan5Variant(), {5851, 5851, 5851, 5851, 5851, 5851, 5853}},
      {rotaplan5Variant(), {9999, 0, 9999, 0, 9999, 0, 9999}},
  };
  for (const auto& c : cases) {
    CalcState s(c.variant.engine);
    computeWeek(s, c.variant, c.week);
    for (const std::string& text : reportLines(s, c.variant)) {
      // Blank lines and the form feed carry no indent, so the check on the first non-blank would
      // fail on them.
      if (text.empty() || text == "\f") continue;
      EXPECT_LE(text.size(), 69u) << text;
      EXPECT_EQ(text.find_first_not_of(' '), 9u) << text;
    }
  }
}
