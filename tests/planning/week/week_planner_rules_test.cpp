#include <gtest/gtest.h>

#include <map>
#include <random>

#include "core/fault.h"
#include "planning/assignment/cover.h"
#include "planning/assignment/weekend_best.h"
#include "planning/week/week_planner.h"
#include "support/plan_fixture.h"

namespace planning {

namespace {

std::map<int, Count> linesByPattern(const std::vector<RosterLine>& lines) {
  std::map<int, Count> by;
  for (const RosterLine& l : lines) ++by[l.pattern];
  return by;
}

std::map<int, Count> countsByPattern(int offDays, const PatternCounts& counts) {
  std::map<int, Count> by;
  const auto codes = pattern_codes::all(offDays);
  for (std::size_t j = 0; j < codes.size(); ++j) {
    if (counts[j] != 0) by[codes[j]] = counts[j];
  }
  return by;
}

// The planner fills what the rules ask, from the same methods the tests
// hold to their oracles: the weekend-off runs the rule asks (its runs over
// the rule's weeks, rounded up), whether the exchange's lines have them
// (counted here from the state), the best that has them, the trade-off from
// the best's own weekend-off runs, the cover under the rule, and the lines
// from the best under the rule.
TEST(WeekPlannerRules, AnswersWhatTheRulesAsk) {
  std::mt19937 rng(6601);
  for (int workDays : {4, 5}) {
    const Variant& v = variantOf(workDays);
    const int offDays = v.engine.offDaysPerRun;
    WeekPlanner planner(v.engine);
    for (int i = 0; i < 20; ++i) {
      const Week week = generatedWeek(rng, v.engine.weeklyLimit);
      LabourRules rules;
      rules.weekendsOff = {1, 2 + i % 4};
      Questions asked;
      asked.best = true;
      asked.tradeOff = true;
      asked.cover = i % 2 == 0;  // the lines are then the cover's
      asked.lines = true;
      asked.rules = &rules;
      const WeekAnswer& a = planner.answer(week, asked);
      const CalcState& s = *a.state;
      const Count needed =
          static_cast<Count>((s.runCount + rules.weekendsOff.weeks - 1) / rules.weekendsOff.weeks);
      EXPECT_EQ(a.weekendsNeeded, needed);
      EXPECT_EQ(a.exchangeMeetsWeekendRule, weekendRuns(s, offDays) >= needed);
      ASSERT_NE(a.weekendBest, nullptr);
      const WeekendBest direct = weekendBest(offDays, offByDayOf(s), needed, *a.best);
      EXPECT_EQ(a.weekendBest->reached, direct.reached);
      EXPECT_EQ(a.weekendBest->most, direct.most);
      EXPECT_EQ(a.weekendBest->best.splitRuns, direct.best.splitRuns);
      ASSERT_NE(a.tradeOff, nullptr);
      EXPECT_EQ(a.tradeOff->corners.front().weekendsOff, a.bestWeekendsOff);
      EXPECT_EQ(a.tradeOff->corners.back().weekendsOff, direct.most);
      ASSERT_NE(a.lines, nullptr);
      PatternCounts from = direct.reached ? direct.best.patternCount : a.best->patternCount;
      if (asked.cover) {
        ASSERT_NE(a.cover, nullptr);
        const Cover c = fullCover(offDays, week, rules.weekendsOff);
        EXPECT_EQ(a.cover->runCount, c.runCount);
        EXPECT_EQ(a.cover->best.splitRuns, c.best.splitRuns);
        EXPECT_GE(a.cover->weekendsOff, a.cover->weekendsNeeded);
        from = c.exists ? c.best.patternCount : PatternCounts{};
      } else {
        EXPECT_EQ(a.cover, nullptr);
      }
      EXPECT_EQ(linesByPattern(*a.lines), countsByPattern(offDays, from));
    }
  }
}

TEST(WeekPlannerRules, AsksNothingWithoutARule) {
  WeekPlanner planner(variantOf(4).engine);
  Questions asked;
  asked.best = true;
  const WeekAnswer& a = planner.answer({8, 8, 8, 8, 8, 8, 8}, asked);
  EXPECT_EQ(a.weekendsNeeded, 0);
  EXPECT_EQ(a.weekendBest, nullptr);
  EXPECT_EQ(a.tradeOff, nullptr);
  EXPECT_EQ(a.cover, nullptr);
}

TEST(WeekPlannerRules, TheTradeOffNeedsTheBest) {
  WeekPlanner planner(variantOf(5).engine);
  Questions asked;
  asked.tradeOff = true;
  EXPECT_THROW(planner.answer({8, 8, 8, 8, 8, 8, 8}, asked), InternalError);
}

}  // namespace

}  // namespace planning
