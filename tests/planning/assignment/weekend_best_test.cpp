#include "planning/assignment/weekend_best.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "planning/assignment/days_off_draws.h"
#include "planning/assignment/pattern_counts.h"
#include "planning/assignment/rules_oracle.h"
#include "support/plan_fixture.h"

namespace planning {

namespace {

using Off = std::array<Count, 7>;

#ifdef ROTAPLAN_SANITIZED_BUILD
constexpr int kDraws = 16;
#else
constexpr int kDraws = 300;
#endif

// Checks that the assignment meets the counts, that its totals are right
// and that it has the weekend-off runs it claims.
void checkAssignment(int offDays, const Off& off, const WeekendBest& b) {
  const auto codes = pattern_codes::all(offDays);
  Off met{};
  Count split = 0, second = 0, weekends = 0;
  for (std::size_t j = 0; j < codes.size(); ++j) {
    const Count n = b.best.patternCount[j];
    ASSERT_GE(n, 0);
    for (int c = codes[j]; c > 0; c /= 10) met[static_cast<std::size_t>(c % 10 - 1)] += n;
    const pattern_codes::Split s = pattern_codes::splitOf(codes[j], offDays);
    if (s != pattern_codes::Split::None) split += n;
    if (s == pattern_codes::Split::Second) second += n;
    if (hasWeekendOff(codes[j])) weekends += n;
  }
  EXPECT_EQ(met, off);
  EXPECT_EQ(b.best.splitRuns, split);
  EXPECT_EQ(b.best.splitCount2, second);
  EXPECT_EQ(b.weekendsOff, weekends);
  EXPECT_GE(weekends, b.needed);
}

// Days-off counts of many kinds (see days_off_draws.h), each with a number
// of weekend-off runs to ask for: anything from none to one past the most,
// and often just about the most, where the rule bites.
struct Asked {
  DaysOff d;
  long most = 0;
  Count needed = 0;
};

std::vector<Asked> askedDraws(unsigned seed, int count) {
  DaysOffDraws draws(seed);
  std::mt19937 rng(seed);
  std::vector<Asked> out;
  for (int i = 0; i < count; ++i) {
    Asked a;
    a.d = draws.next();
    a.most = rules_oracle::mostWeekendsOff(a.d.offDays, a.d.off);
    const long top = a.most + 1;
    switch (i % 4) {
      case 0:
        a.needed = static_cast<Count>(std::uniform_int_distribution<long>(0, top)(rng));
        break;
      case 1:
        a.needed = static_cast<Count>(std::max(0L, a.most - static_cast<long>(rng() % 3)));
        break;
      case 2:
        a.needed = static_cast<Count>(top);
        break;
      default:
        a.needed = weekendRunsNeeded({1, 1 + static_cast<int>(rng() % 4)}, a.d.runs);
        break;
    }
    out.push_back(a);
  }
  return out;
}

TEST(WeekendRunsNeeded, IsTheRuleRoundedUp) {
  struct Case {
    int weekends, weeks;
    Count runs, needed;
  };
  for (const Case& c : std::vector<Case>{{1, 4, 8, 2},
                                         {1, 4, 9, 3},
                                         {1, 4, 3, 1},  // more weeks than runs
                                         {1, 52, 5, 1},
                                         {3, 4, 5461, 4096},
                                         {52, 52, 7, 7},
                                         {1, 3, 0, 0}}) {
    EXPECT_EQ(weekendRunsNeeded({c.weekends, c.weeks}, c.runs), c.needed)
        << c.weekends << "/" << c.weeks << " of " << c.runs;
  }
  EXPECT_EQ(weekendRunsNeeded({}, 100), 0);
}

TEST(MostWeekendsOff, IsWhatTheIntegerProgramFinds) {
  DaysOffDraws draws(4401);
  for (int i = 0; i < kDraws; ++i) {
    const DaysOff d = draws.next();
    EXPECT_EQ(mostWeekendsOff(d.offDays, d.off), rules_oracle::mostWeekendsOff(d.offDays, d.off))
        << d.offDays << " days off, runs " << d.runs;
  }
}

TEST(WeekendBest, IsTheBestWithThatManyWeekendsOff) {
  for (const Asked& a : askedDraws(4402, kDraws)) {
    const BestAssignment plain = bestAssignment(a.d.offDays, a.d.off);
    const WeekendBest b = weekendBest(a.d.offDays, a.d.off, a.needed, plain);
    SCOPED_TRACE(std::to_string(a.d.offDays) + " days off, runs " + std::to_string(a.d.runs) +
                 ", asked " + std::to_string(a.needed));
    EXPECT_EQ(b.most, a.most);
    EXPECT_EQ(b.needed, a.needed);
    const std::optional<rules_oracle::Rank> want =
        rules_oracle::weekendBest(a.d.offDays, a.d.off, a.needed);
    ASSERT_EQ(b.reached, want.has_value());
    if (!want) continue;
    checkAssignment(a.d.offDays, a.d.off, b);
    EXPECT_EQ(b.best.splitRuns, want->split);
    EXPECT_EQ(b.best.splitCount2, want->second);
  }
}

// The weeks the engines leave, both variants, as the planner asks for them:
// generated weeks of every size and weeks at the weekly limit, under rules
// from one weekend in two weeks to one in six, and for any count of
// weekend-off runs up to the most.
TEST(WeekendBest, OfGeneratedWeeksUnderRules) {
  std::mt19937 rng(4403);
  for (int workDays : {4, 5}) {
    const Variant& v = variantOf(workDays);
    WeekCalculator calc(v.engine);
    const int offDays = v.engine.offDaysPerRun;
    for (int i = 0; i < kDraws / 2; ++i) {
      Week w = generatedWeek(rng, v.engine.weeklyLimit);
      if (i % 4 == 0) w = uniformWeek(v.engine.weeklyLimit / 7);
      const CalcState& s = calc.calculate(w);
      const Off off = offByDayOf(s);
      const BestAssignment plain = bestAssignment(offDays, off);
      const Count most = mostWeekendsOff(offDays, off);
      const Count byRule = weekendRunsNeeded({1, 2 + i % 5}, s.runCount);
      const Count any = std::uniform_int_distribution<Count>(0, most)(rng);
      for (Count needed : {byRule, any}) {
        const WeekendBest b = weekendBest(offDays, off, needed, plain);
        SCOPED_TRACE(std::to_string(workDays) + "-day, runs " + std::to_string(s.runCount) +
                     ", asked " + std::to_string(needed));
        const std::optional<rules_oracle::Rank> want =
            rules_oracle::weekendBest(offDays, off, needed);
        ASSERT_EQ(b.reached, want.has_value());
        if (!want) {
          EXPECT_EQ(b.most, rules_oracle::mostWeekendsOff(offDays, off));
          continue;
        }
        checkAssignment(offDays, off, b);
        EXPECT_EQ(b.best.splitRuns, want->split);
        EXPECT_EQ(b.best.splitCount2, want->second);
      }
    }
  }
}

// Weeks picked by hand, each with what the rule asks and what it gets.
struct HandWeek {
  std::string name;
  int workDays;
  Week week;
  WeekendRule rule;
  Count needed;
  bool reached;
  Count most;
};

void PrintTo(const HandWeek& h, std::ostream* os) {
  *os << h.name;
}

class HandWeeks : public testing::TestWithParam<HandWeek> {};

TEST_P(HandWeeks, AskAndGet) {
  const HandWeek& h = GetParam();
  const Variant& v = variantOf(h.workDays);
  WeekCalculator calc(v.engine);
  const CalcState& s = calc.calculate(h.week);
  const Off off = offByDayOf(s);
  const int offDays = v.engine.offDaysPerRun;
  const Count needed = weekendRunsNeeded(h.rule, s.runCount);
  EXPECT_EQ(needed, h.needed);
  const WeekendBest b = weekendBest(offDays, off, needed, bestAssignment(offDays, off));
  EXPECT_EQ(b.reached, h.reached);
  EXPECT_EQ(b.most, h.most);
  EXPECT_EQ(b.most, rules_oracle::mostWeekendsOff(offDays, off));
  if (b.reached) {
    checkAssignment(offDays, off, b);
    const rules_oracle::Rank want = *rules_oracle::weekendBest(offDays, off, needed);
    EXPECT_EQ(b.best.splitRuns, want.split);
    EXPECT_EQ(b.best.splitCount2, want.second);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, HandWeeks,
    testing::Values(
        // Even days: 14 runs, 6 off on each day; at most 6 have Sa and Su.
        HandWeek{"EvenWeek", 4, {8, 8, 8, 8, 8, 8, 8}, {1, 4}, 4, true, 6},
        // 8, 8, 8, 8, 0, 0, 0: every run is 567, the weekend off in each.
        HandWeek{"EveryRunHasTheWeekendOff", 4, {8, 8, 8, 8, 0, 0, 0}, {1, 1}, 8, true, 8},
        // 7, 7, 7, 7, 7, 7, 0: Sa is off in only three runs of ten, so a
        // weekend off in every other week (5 of 10) is out of reach.
        HandWeek{"ARuleNoAssignmentMeets", 4, {7, 7, 7, 7, 7, 7, 0}, {1, 2}, 5, false, 3},
        HandWeek{"FiveDayRuleOutOfReach", 5, {9, 9, 9, 9, 9, 9, 9}, {1, 1}, 12, false, 3},
        // Three runs and a rule over four weeks: one run still needs it.
        HandWeek{"MoreWeeksThanRuns", 4, {2, 2, 2, 2, 2, 2, 2}, {1, 4}, 1, true, 1},
        HandWeek{"MoreWeeksThanRunsFiveDay", 5, {1, 1, 1, 1, 1, 0, 0}, {1, 6}, 1, true, 1},
        // No full-week run at all: nothing to ask.
        HandWeek{"NoFullWeekRuns", 4, {10, 0, 0, 0, 0, 0, 0}, {1, 2}, 0, true, 0},
        HandWeek{"LargestFourDayWeek",
                 4,
                 {3121, 3121, 3121, 3121, 3121, 3121, 3121},
                 {1, 3},
                 1821,
                 true,
                 2340},
        HandWeek{"LargestFiveDayWeek",
                 5,
                 {5851, 5851, 5851, 5851, 5851, 5851, 5853},
                 {1, 4},
                 2048,
                 true,
                 2338}),
    [](const testing::TestParamInfo<HandWeek>& param) { return param.param.name; });

TEST(WeekendTradeOff, IsTheFewestSplitRunsAtEveryCount) {
  std::mt19937 rng(4404);
  DaysOffDraws draws(4404);
  for (int i = 0; i < kDraws / 2; ++i) {
    const DaysOff d = draws.next();
    const BestAssignment plain = bestAssignment(d.offDays, d.off);
    const Count from = weekendsOffOf(d.offDays, plain.patternCount);
    const long most = rules_oracle::mostWeekendsOff(d.offDays, d.off);
    const WeekendTradeOff t = weekendTradeOff(d.offDays, d.off, from);
    SCOPED_TRACE(std::to_string(d.offDays) + " days off, runs " + std::to_string(d.runs));
    ASSERT_FALSE(t.corners.empty());
    EXPECT_EQ(t.corners.front().weekendsOff, from);
    EXPECT_EQ(t.corners.front().splitRuns, plain.splitRuns);
    EXPECT_EQ(t.corners.back().weekendsOff, most);
    for (std::size_t k = 1; k < t.corners.size(); ++k) {
      EXPECT_LT(t.corners[k - 1].weekendsOff, t.corners[k].weekendsOff);
      EXPECT_LE(t.corners[k - 1].splitRuns, t.corners[k].splitRuns);
    }
    // Every corner and a few counts between, each against its own program.
    std::vector<long> at;
    for (const TradeOffPoint& p : t.corners) at.push_back(p.weekendsOff);
    for (int k = 0; k < 4 && most > from; ++k)
      at.push_back(std::uniform_int_distribution<long>(from, most)(rng));
    for (long w : at) {
      EXPECT_EQ(t.splitRunsAt(static_cast<Count>(w)),
                rules_oracle::fewestSplitRuns(d.offDays, d.off, w))
          << "at " << w << " weekend-off runs";
    }
  }
}

// Few runs: the trade-off at every count.
TEST(WeekendTradeOff, OfSmallWeeksAtEveryCount) {
  std::mt19937 rng(4405);
  for (int i = 0; i < kDraws / 4; ++i) {
    const int workDays = i % 2 == 0 ? 4 : 5;
    const Variant& v = variantOf(workDays);
    WeekCalculator calc(v.engine);
    Week w{};
    for (Count& c : w) c = static_cast<Count>(rng() % 16);
    const CalcState& s = calc.calculate(w);
    const Off off = offByDayOf(s);
    const int offDays = v.engine.offDaysPerRun;
    const Count from = weekendsOffOf(offDays, bestAssignment(offDays, off).patternCount);
    const WeekendTradeOff t = weekendTradeOff(offDays, off, from);
    for (Count k = from; k <= t.corners.back().weekendsOff; ++k) {
      EXPECT_EQ(t.splitRunsAt(k), rules_oracle::fewestSplitRuns(offDays, off, k))
          << workDays << "-day, runs " << s.runCount << ", at " << k;
    }
  }
}

}  // namespace

}  // namespace planning
