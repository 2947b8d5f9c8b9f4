#include "planning/week/week_calculator.h"

#include <gtest/gtest.h>

#include "support/plan_fixture.h"

namespace planning {

namespace {

class WeekCalculatorTest : public testing::TestWithParam<int> {};

// Weeks one after another give the very state of a fresh pass of the
// interactive program (cleared, tables read from the built-in text, typed in),
// but for the daysOff slots, which the batch does not fill.
TEST_P(WeekCalculatorTest, GivesTheStateOfAFreshPass) {
  const Variant& v = variantOf(GetParam());
  WeekCalculator calc(v.engine);
  CalcState pass(v.engine);
  std::mt19937 rng(99u + GetParam());
  for (int i = 0; i < 300; ++i) {
    const Week week = generatedWeek(rng, v.engine.weeklyLimit);
    const CalcState& s = calc.calculate(week);
    computeWeek(pass, v, week);

    const std::string where = testing::PrintToString(week);
    for (int d = 0; d <= 10; ++d) {
      ASSERT_EQ(s.DayName[d], pass.DayName[d]) << where;
      ASSERT_EQ(s.enteredRuns[d], pass.enteredRuns[d]) << where;
      ASSERT_EQ(s.workRuns[d], pass.workRuns[d]) << where;
      ASSERT_EQ(s.extrasByDay[d], pass.extrasByDay[d]) << where;
      ASSERT_EQ(s.offByDay[d], pass.offByDay[d]) << where;
    }
    for (int r = 0; r <= v.engine.exchangeRowCount; ++r) {
      for (int c = 0; c <= 4; ++c) ASSERT_EQ(s.exchangeTable[r][c], pass.exchangeTable[r][c]);
    }
    for (int c = 0; c <= v.engine.patternCodeMax; ++c) {
      ASSERT_EQ(s.patternCount[c], pass.patternCount[c]) << where << " code " << c;
    }
    // The batch needs only the pattern counts: its daysOff has no slots.
    ASSERT_EQ(s.daysOff.size(), 0u) << where;
    ASSERT_EQ(std::make_tuple(s.weeklyRuns, s.workTotal, s.runCount, s.totalExtras, s.splitCount1,
                              s.splitPercent1, s.splitCount2, s.splitPercent2, s.builtInPosition),
              std::make_tuple(pass.weeklyRuns, pass.workTotal, pass.runCount, pass.totalExtras,
                              pass.splitCount1, pass.splitPercent1, pass.splitCount2,
                              pass.splitPercent2, pass.builtInPosition))
        << where;
  }
}

TEST_P(WeekCalculatorTest, TakesTheLimitAndRefusesOneMore) {
  const Variant& v = variantOf(GetParam());
  WeekCalculator calc(v.engine);
  Week week{9999, 9999, 0, 0, 0, 0, 0};
  week[2] = v.engine.weeklyLimit - 2 * 9999 - (v.engine.weeklyLimit > 30000 ? 2 * 9999 : 0);
  if (v.engine.weeklyLimit > 30000) week[3] = week[4] = 9999;
  EXPECT_EQ(calc.calculate(week).weeklyRuns, v.engine.weeklyLimit);
  week[6] = 1;
  EXPECT_THROW(calc.calculate(week), BadWeek);
}

INSTANTIATE_TEST_SUITE_P(BothVariants, WeekCalculatorTest, testing::Values(4, 5));

}  // namespace

}  // namespace planning
