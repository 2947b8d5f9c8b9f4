/*
 * Checks the report page of a week against the lines that reportLines gives for the same
 * calculated state. Each test calculates a week, names its patterns, wraps both with answerOf and
 * appends the page to a string, which is then split into lines. What the page adds to the printed
 * report (the source line, the runs with the weekend off, the best assignment) is checked by
 * itself and cut out, so that the remainder can be compared whole. The answers point to the test's
 * own state and assignment, which must therefore outlive every use of them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "batch/formats/pattern_names.h"
#include "batch/formats/report_format.h"
#include "engine_steps/calculate.h"
#include "output/count_form.h"
#include "output/makers_notice.h"
#include "output/report.h"
#include "output/variant_texts.h"
#include "planning/assignment/best_assignment.h"
#include "planning/assignment/pattern_counts.h"
#include "planning/week/week_answer.h"
#include "planning/week/week_calculator.h"
#include "support/plan_fixture.h"

namespace batch {
namespace {

// One week and the variant to calculate it with: workDays, 4 or 5 here, selects the variant
// through variantOf.
struct PageCase {
  int workDays;
  Week week;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter when a case
// fails, so it has to stay in the namespace of PageCase.
void PrintTo(const PageCase& c, std::ostream* os) {
  *os << c.workDays << "-day " << testing::PrintToString(c.week);
}

class ReportPage : public testing::TestWithParam<PageCase> {};

const std::string kTab(9, ' ');

// The planner's answer with the state (and the best assignment) alone; the
// answer lives as long as the test.
VariantAnswer answerOf(const Variant& v, const PatternNames& names, const CalcState& s,
                       const planning::BestAssignment* best = nullptr) {
  // A deque keeps references to its elements valid when it grows at the end, which a vector would
  // not, so a second call leaves the first answer in place. Old entries stay until the program
  // ends, but their pointers lead to locals of a finished test and must not be followed then.
  static std::deque<planning::WeekAnswer> answers;
  planning::WeekAnswer& a = answers.emplace_back();
  a.engine = &v.engine;
  a.state = &s;
  a.splitRuns = engine_steps::splitRuns(s, v.engine);
  a.weekendsOff = planning::exchangeWeekendsOff(s, v.engine.offDaysPerRun);
  a.best = best;
  // The count is taken from the assignment itself, so it is set only when there is one; best is
  // null for a plain page.
  if (best != nullptr)
    a.bestWeekendsOff = planning::weekendsOffOf(v.engine.offDaysPerRun, best->patternCount);
  return {a, v, names};
}

// The page is the printed page, line by line, with a line feed in place of
// carriage return and line feed; it ends with the form feed and a line feed;
// above it the source line, and before the maker's notice the runs with the
// weekend off and a separator.
TEST_P(ReportPage, IsThePrintedPage) {
  const Variant& v = variantOf(GetParam().workDays);
  planning::WeekCalculator calc(v.engine);
  const CalcState& s = calc.calculate(GetParam().week);
  const PatternNames names = patternNames(s, v);
  std::string page;
  appendReportPage(page, {"weeks.txt:12", ""}, answerOf(v, names, s));

  std::vector<std::string> lines = splitText(page, '\n');
  ASSERT_GT(lines.size(), 20u);
  EXPECT_EQ(lines[0], kTab + "weeks.txt:12");
  // reportLines knows nothing of the source line, so it goes before the comparison.
  lines.erase(lines.begin());
  const std::vector<std::string> weekends = {
      kTab + "Runs with Sa and Su off:" + countForm(weekendRuns(s, v.engine.offDaysPerRun)), "",
      kTab + std::string(60, '='), ""};
  const auto at = std::find(lines.begin(), lines.end(), weekends[0]);
  ASSERT_NE(at, lines.end()) << page;
  ASSERT_EQ(std::vector<std::string>(at, at + 4), weekends);
  EXPECT_EQ(*(at + 4), kTab + makers_notice::ownership);
  // With the four added lines gone, what is left must be the printed page alone, in the same
  // order.
  lines.erase(at, at + 4);

  const std::vector<std::string> printed = reportLines(s, v);
  std::string expected;
  for (const std::string& line : printed) expected += line + "\n";
  std::string rest;
  for (const std::string& line : lines) rest += line + "\n";
  EXPECT_EQ(rest, expected);
  // find gives the first form feed; as that is the last character but one, the page holds exactly
  // one.
  EXPECT_EQ(page.find('\f'), page.size() - 2);
  EXPECT_EQ(page.substr(page.size() - 3), "\n\f\n");
  // This holds because the source here has no label; a label may bring other UTF-8 characters, as
  // the next test shows.
  for (const char c : page) EXPECT_LT(static_cast<unsigned char>(c), 0x80u) << "not ASCII";
}

TEST(ReportPageSource, PutsTheLabelFirst) {
  const Variant& v = variantOf(5);
  planning::WeekCalculator calc(v.engine);
  const CalcState& s = calc.calculate({1, 2, 3, 4, 5, 6, 7});
  const PatternNames names = patternNames(s, v);
  std::string page;
  appendReportPage(page, {"-:3", "North depot \xc3\xa9"}, answerOf(v, names, s));
  EXPECT_EQ(splitText(page, '\n')[0], kTab + "North depot \xc3\xa9 (-:3)");
  EXPECT_EQ(splitText(page, '\n')[1], kTab + std::string(reportTitle(v.texts)));
}

// Even and uneven weeks for both variants. The week of zeros must still give a full page, as the
// test asks for more than 20 lines.
INSTANTIATE_TEST_SUITE_P(Weeks, ReportPage,
                         testing::Values(PageCase{4, {6, 6, 6, 6, 6, 6, 6}},
                                         PageCase{5, {6, 6, 6, 6, 6, 6, 6}},
                                         PageCase{4, {0, 0, 0, 0, 0, 0, 0}},
                                         PageCase{4, {15, 3112, 2253, 1431, 1077, 1775, 1461}},
                                         PageCase{5, {100, 100, 100, 100, 100, 50, 40}},
                                         PageCase{5, {7, 7, 7, 7, 7, 7, 0}}));

// With the best assignment, its section comes after the extras and their
// separator and before the maker's notice; the rest of the page is unchanged.
TEST(ReportPageWithBest, AddsTheSectionBeforeTheNotice) {
  const Variant& v = variantOf(4);
  planning::WeekCalculator calc(v.engine);
  const CalcState& s = calc.calculate({6, 6, 6, 6, 6, 6, 6});
  const PatternNames names = patternNames(s, v);
  const planning::BestAssignment best =
      planning::bestAssignment(v.engine.offDaysPerRun, offByDayOf(s));
  // Both pages come from the same state and source, so they can differ only by the assignment.
  std::string plain, withBest;
  appendReportPage(plain, {"-:1", ""}, answerOf(v, names, s));
  appendReportPage(withBest, {"-:1", ""}, answerOf(v, names, s, &best));

  const std::vector<std::string> lines = splitText(withBest, '\n');
  const std::string tab(9, ' ');
  // The patterns add up to 10 runs, which work 40 of the 42 shifts asked for and leave the 2
  // extras checked below. Mo/Sa/Su once and Fr/Sa/Su twice make the 3 runs with the weekend off.
  // Mo/Tu/Su and Mo/Sa/Su are not split: their days follow one another across the end of the week.
  const std::vector<std::string> section = {tab + "Best assignment of days off:",
                                            "",
                                            tab + "Runs with split days off: 0 ",
                                            tab + "1-1-1 split days off: 0 ",
                                            tab + "Runs with Sa and Su off: 3 ",
                                            "",
                                            tab + "Mo/Tu/We: 2 ",
                                            tab + "Mo/Tu/Su: 1 ",
                                            tab + "Mo/Sa/Su: 1 ",
                                            tab + "Tu/We/Th: 2 ",
                                            tab + "We/Th/Fr: 1 ",
                                            tab + "Th/Fr/Sa: 1 ",
                                            tab + "Fr/Sa/Su: 2 ",
                                            "",
                                            tab + std::string(60, '='),
                                            ""};
  std::size_t at = 0;
  while (at < lines.size() && lines[at] != section[0]) ++at;
  // These two stop the test before the iterators below could run past the last line.
  ASSERT_LT(at, lines.size());
  ASSERT_LE(at + section.size(), lines.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin() + at, lines.begin() + at + section.size()),
            section);
  // Counted back from the section: the extras, a separator, the runs with the weekend off and
  // another separator, on every second line. The planner's own answer has 4 such runs against 3 in
  // the best assignment, and the page shows both.
  EXPECT_EQ(lines[at - 8], tab + "Total extras: 2 ");
  EXPECT_EQ(lines[at - 6], tab + std::string(60, '='));
  EXPECT_EQ(lines[at - 4], tab + "Runs with Sa and Su off: 4 ");
  EXPECT_EQ(lines[at - 2], tab + std::string(60, '='));
  EXPECT_EQ(lines[at + section.size()], tab + makers_notice::ownership);

  // Joining the lines before and after the section must give the plain page again, source line and
  // notice included.
  std::vector<std::string> rest(lines.begin(), lines.begin() + at);
  rest.insert(rest.end(), lines.begin() + at + section.size(), lines.end());
  EXPECT_EQ(rest, splitText(plain, '\n'));
}

}  // namespace
}  // namespace batch
