#include "planning/assignment/cover.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "planning/assignment/rules_oracle.h"
#include "planning/assignment/weekend_best.h"
#include "support/plan_fixture.h"

namespace planning {

namespace {

#ifdef ROTAPLAN_SANITIZED_BUILD
constexpr int kWeeks = 12;
#else
constexpr int kWeeks = 120;
#endif

// Checks the cover against the need: its patterns make N runs with the days
// off it claims, no day short of work, the spare what is left, the split
// totals and the weekend-off runs right, and the rule met.
void checkCover(int offDays, const Week& need, const WeekendRule& rule, const Cover& c) {
  ASSERT_TRUE(c.exists);
  const auto codes = pattern_codes::all(offDays);
  std::array<Count, 7> off{};
  Count runs = 0, split = 0, second = 0, weekends = 0;
  for (std::size_t j = 0; j < codes.size(); ++j) {
    const Count n = c.best.patternCount[j];
    ASSERT_GE(n, 0);
    runs += n;
    for (int d = codes[j]; d > 0; d /= 10) off[static_cast<std::size_t>(d % 10 - 1)] += n;
    const pattern_codes::Split s = pattern_codes::splitOf(codes[j], offDays);
    if (s != pattern_codes::Split::None) split += n;
    if (s == pattern_codes::Split::Second) second += n;
    if (hasWeekendOff(codes[j])) weekends += n;
  }
  EXPECT_EQ(runs, c.runCount);
  EXPECT_EQ(off, c.offByDay);
  for (std::size_t d = 0; d < 7; ++d) {
    EXPECT_GE(c.spare[d], 0) << "day " << d + 1;
    EXPECT_EQ(c.spare[d], c.runCount - off[d] - need[d]) << "day " << d + 1;
  }
  EXPECT_EQ(c.best.splitRuns, split);
  EXPECT_EQ(c.best.splitCount2, second);
  EXPECT_EQ(c.weekendsOff, weekends);
  EXPECT_EQ(c.weekendsNeeded, weekendRunsNeeded(rule, c.runCount));
  EXPECT_GE(weekends, c.weekendsNeeded);
}

void checkAgainstOracle(int offDays, const Week& need, const WeekendRule& rule) {
  const Cover c = fullCover(offDays, need, rule);
  const std::optional<rules_oracle::CoverRank> want =
      rules_oracle::cover(offDays, need, rule.weekends, rule.weeks);
  ASSERT_EQ(c.exists, want.has_value());
  if (!want) return;
  checkCover(offDays, need, rule, c);
  EXPECT_EQ(c.runCount, want->runs);
  EXPECT_EQ(c.best.splitRuns, want->split);
  EXPECT_EQ(c.best.splitCount2, want->second);
  EXPECT_EQ(c.weekendsOff, want->weekends);
}

std::string weekText(const Week& w) {
  std::string s;
  for (Count c : w) s += std::to_string(c) + " ";
  return s;
}

// Generated weeks of every size, both variants, without a rule and under
// rules from every week to one weekend in six; now and then a week whose
// work lies on one day.
TEST(FullCover, IsTheFewestRunsAndTheBestOfThem) {
  std::mt19937 rng(5501);
  const std::vector<WeekendRule> rules{{}, {1, 4}, {1, 2}, {2, 3}, {1, 6}, {1, 1}};
  for (int i = 0; i < kWeeks; ++i) {
    const int workDays = i % 2 == 0 ? 4 : 5;
    const Variant& v = variantOf(workDays);
    Week need = generatedWeek(rng, v.engine.weeklyLimit);
    if (i % 5 == 0) {
      const Week kept = need;
      need = Week{};
      need[rng() % 7] = kept[0];
    }
    if (i % 6 == 5) need[5] = need[6] = 0;
    const WeekendRule rule = rules[static_cast<std::size_t>(i / 2) % rules.size()];
    SCOPED_TRACE(std::to_string(workDays) + "-day, need " + weekText(need) + "rule " +
                 std::to_string(rule.weekends) + "/" + std::to_string(rule.weeks));
    checkAgainstOracle(v.engine.offDaysPerRun, need, rule);
  }
}

// Few runs: every small shape of need, rules with more weeks than runs.
TEST(FullCover, OfSmallWeeks) {
  std::mt19937 rng(5502);
  for (int i = 0; i < kWeeks; ++i) {
    const int offDays = i % 2 == 0 ? 3 : 2;
    Week need{};
    for (Count& c : need) c = static_cast<Count>(rng() % 7);
    const WeekendRule rule =
        i % 3 == 0 ? WeekendRule{}
                   : WeekendRule{1 + static_cast<int>(rng() % 2), 2 + static_cast<int>(rng() % 11)};
    SCOPED_TRACE(std::to_string(offDays) + " days off, need " + weekText(need) + "rule " +
                 std::to_string(rule.weekends) + "/" + std::to_string(rule.weeks));
    checkAgainstOracle(offDays, need, rule);
  }
}

struct HandCover {
  std::string name;
  int offDays;
  Week need;
  WeekendRule rule;
  bool exists;
  Count runs;
  Count splitRuns;  // -1: as the integer program finds
};

void PrintTo(const HandCover& h, std::ostream* os) {
  *os << h.name;
}

class HandCovers : public testing::TestWithParam<HandCover> {};

TEST_P(HandCovers, CoverAsWorkedOut) {
  const HandCover& h = GetParam();
  const Cover c = fullCover(h.offDays, h.need, h.rule);
  ASSERT_EQ(c.exists, h.exists);
  if (!h.exists) return;
  checkCover(h.offDays, h.need, h.rule, c);
  EXPECT_EQ(c.runCount, h.runs);
  if (h.splitRuns >= 0) {
    EXPECT_EQ(c.best.splitRuns, h.splitRuns);
  }
  checkAgainstOracle(h.offDays, h.need, h.rule);
}

INSTANTIATE_TEST_SUITE_P(
    Needs, HandCovers,
    testing::Values(
        HandCover{"NoWork", 3, {0, 0, 0, 0, 0, 0, 0}, {}, true, 0, 0},
        HandCover{"NoWorkUnderARule", 2, {0, 0, 0, 0, 0, 0, 0}, {1, 2}, true, 0, 0},
        // One day dominates: 100 runs on Monday, the rest spare (50 a day
        // with 234 and 567, no split run).
        HandCover{"OneDayDominates", 3, {100, 0, 0, 0, 0, 0, 0}, {}, true, 100, 0},
        HandCover{"OneDayDominatesFiveDay", 2, {100, 0, 0, 0, 0, 0, 0}, {1, 2}, true, 100, 0},
        // Every run works Sunday at 9999; a weekend off in four weeks needs
        // a quarter of the runs off on Sunday: N - 9999 >= N / 4.
        HandCover{
            "SundayDominatesUnderARule", 3, {0, 0, 0, 0, 0, 0, 9999}, {1, 4}, true, 13332, -1},
        // Even work: 4 a day is 7 runs of four days (28 = 7 x 4), one for
        // each consecutive pattern.
        HandCover{"EvenWeek", 3, {4, 4, 4, 4, 4, 4, 4}, {}, true, 7, 0},
        // A weekend off in every week: no run can work Saturday.
        HandCover{"WeekendWorkUnderEveryWeek", 3, {5, 5, 5, 5, 5, 1, 0}, {1, 1}, false, 0, 0},
        HandCover{
            "WeekendWorkUnderEveryWeekFiveDay", 2, {5, 5, 5, 5, 5, 0, 1}, {52, 52}, false, 0, 0},
        // Every week, no weekend work: every run has Sa and Su off and one
        // weekday, at most 2 of them Monday (167) and 2 Friday (567).
        HandCover{"NoWeekendWorkUnderEveryWeek", 3, {5, 5, 5, 5, 5, 0, 0}, {1, 1}, true, 7, 3},
        // Weekend work under a rule that leaves one week in 52 to work it:
        // 52 runs for each run at work on Saturday.
        HandCover{"AlmostEveryWeek", 2, {0, 0, 0, 0, 0, 3, 0}, {51, 52}, true, 156, 0},
        // The same at the top of the range: 52 runs for each of 9999 at work
        // on Saturday, half a million runs (the simplex checks its values).
        HandCover{
            "BusySaturdayAlmostEveryWeek", 2, {0, 0, 0, 0, 0, 9999, 0}, {51, 52}, true, 519948, -1},
        HandCover{"BusySaturdayAlmostEveryWeekFourDay",
                  3,
                  {0, 0, 0, 0, 0, 9999, 0},
                  {51, 52},
                  true,
                  519948,
                  -1},
        // More weeks than runs: one run of two still needs the weekend off.
        HandCover{"MoreWeeksThanRuns", 2, {1, 1, 1, 1, 1, 1, 1}, {1, 8}, true, 2, 0},
        HandCover{"LargestFourDayWeek",
                  3,
                  {3121, 3121, 3121, 3121, 3121, 3121, 3121},
                  {1, 3},
                  true,
                  5462,
                  -1},
        HandCover{"LargestFiveDayWeek",
                  2,
                  {5851, 5851, 5851, 5851, 5851, 5851, 5853},
                  {1, 4},
                  true,
                  8192,
                  -1}),
    [](const testing::TestParamInfo<HandCover>& param) { return param.param.name; });

}  // namespace

}  // namespace planning
