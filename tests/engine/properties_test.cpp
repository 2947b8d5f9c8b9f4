/*
 * Generates weeks from a fixed seed and checks rules that hold for whatever week comes up, instead
 * of listed results. Each week is taken as far as the layout in one state and through the whole
 * calculation in another, so the day-off totals can be compared before and after the exchange.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine_steps/steps.h"
#include "week.h"

namespace {

bool holdsDay(int code, int day) {
  for (; code > 0; code /= 10) {
    if (code % 10 == day) return true;
  }
  return false;
}

// Reads the digits from the right, each of which must be smaller than the one before it. Starting
// last at 8 limits the first digit to 7. Thus 135 passes with three digits, while 155 and 105
// fail.
bool validCode(int code, int digits) {
  int last = 8, n = 0;
  for (; code > 0; code /= 10, ++n) {
    const int digit = code % 10;
    if (digit < 1 || digit >= last) return false;
    last = digit;
  }
  return n == digits;
}

// Must return void for the ASSERT macros, which leave only this helper and not the calling test.
void expectDaysOffMatch(const CalcState& s, const Variant& v, const char* when) {
  Count runs = 0;
  for (int c = v.engine.patternCodeMin; c <= v.engine.patternCodeMax; ++c) {
    if (s.patternCount[c] == 0) continue;
    ASSERT_GT(s.patternCount[c], 0) << when;
    ASSERT_TRUE(validCode(c, v.engine.offDaysPerRun)) << when << " code " << c;
    runs += s.patternCount[c];
  }
  EXPECT_EQ(runs, s.runCount) << when;
  for (int d = 1; d <= 7; ++d) {
    Count off = 0;
    for (int c = v.engine.patternCodeMin; c <= v.engine.patternCodeMax; ++c) {
      if (holdsDay(c, d)) off += s.patternCount[c];
    }
    EXPECT_EQ(off, s.offByDay[d]) << when << " day " << d;
  }
}

class Properties : public testing::TestWithParam<int> {};

TEST_P(Properties, HoldForGeneratedWeeks) {
  const Variant& v = GetParam() == 4 ? rotaplan4Variant() : rotaplan5Variant();
  // A fixed seed repeats the same sequence on each execution, and adding the parameter gives each
  // variant its own.
  std::mt19937 rng(20261222u + GetParam());
  // Reused for all the weeks, whereas the fully calculated state is built afresh for each.
  CalcState s(v.engine);
  for (int i = 0; i < 3000; ++i) {
    const Week week = generatedWeek(rng, v.engine.weeklyLimit);
    SCOPED_TRACE(testing::PrintToString(week));
    enterWeek(s, v, week);
    engine_steps::sizeRuns(s, v.engine.workDaysPerRun, v.engine.offDaysPerRun,
                           v.engine.extrasOrder);
    engine_steps::layOutDaysOff(s, v.engine.offDaysPerRun);
    expectDaysOffMatch(s, v, "after the layout");

    CalcState whole(v.engine);
    enterWeek(whole, v, week);
    v.calculate(whole);
    expectDaysOffMatch(whole, v, "after the exchange");
    EXPECT_EQ(dayValues(whole.offByDay), dayValues(s.offByDay));

    Count extras = 0, work = 0;
    for (int d = 1; d <= 7; ++d) {
      extras += whole.extrasByDay[d];
      work += whole.workRuns[d];
      EXPECT_LE(whole.workRuns[d], whole.runCount);
      EXPECT_GE(whole.workRuns[d], 0);
      // Every entered run is either worked in a pattern or left as an extra: in the four-day week
      // 20 5 5 5 5 0 0, day 1 has 6 + 14.
      EXPECT_EQ(whole.workRuns[d] + whole.extrasByDay[d], week[d - 1]);
    }
    EXPECT_EQ(extras, whole.totalExtras);
    EXPECT_EQ(whole.totalExtras, whole.weeklyRuns - v.engine.workDaysPerRun * whole.runCount);
    EXPECT_EQ(work, v.engine.workDaysPerRun * whole.runCount);
    EXPECT_LE(whole.splitCount2, whole.runCount);
    EXPECT_LE(whole.splitCount1, whole.runCount);
    EXPECT_LE(whole.splitPercent1, 100);
    // Stops at the first failing week, so later ones do not bury its messages.
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(BothVariants, Properties, testing::Values(4, 5));

}  // namespace
