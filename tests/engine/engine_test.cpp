/*
 * Runs a whole week through computeWeek for two variants and compares the resulting state with
 * figures written out by hand. One parameterised test serves both, so another case needs only
 * another WholeCase.
 */
#include <gtest/gtest.h>

#include "week.h"

namespace {

using ::PrintTo;

// A whole calculation of a variant: every figure the results show.
struct WholeCase {
  // A reference, so the variant has to outlive the case.
  const Variant& variant;
  Week week;
  Count runCount;
  Patterns patterns;
  Week extras;
  Count totalExtras;
  Count splitCount1, splitPercent1, splitCount2, splitPercent2;
};

class Calculate : public testing::TestWithParam<WholeCase> {};

TEST_P(Calculate, GivesEveryFigure) {
  const WholeCase& c = GetParam();
  // The state is built from the same variant that computeWeek then gets.
  CalcState s(c.variant.engine);
  computeWeek(s, c.variant, c.week);
  EXPECT_EQ(s.runCount, c.runCount);
  EXPECT_EQ(patternsOf(s, c.variant), c.patterns);
  EXPECT_EQ(dayValues(s.extrasByDay), c.extras);
  EXPECT_EQ(s.totalExtras, c.totalExtras);
  EXPECT_EQ(s.splitCount1, c.splitCount1);
  // Percentages are whole numbers: 2 of 10 runs gives 20, and 1 of 8, which is 12.5, is expected
  // as 13.
  EXPECT_EQ(s.splitPercent1, c.splitPercent1);
  EXPECT_EQ(s.splitCount2, c.splitCount2);
  EXPECT_EQ(s.splitPercent2, c.splitPercent2);
}

// Each variant on the week the planners know best.
INSTANTIATE_TEST_SUITE_P(
    SixOnEveryDay, Calculate,
    testing::Values(WholeCase{rotaplan4Variant(), uniformWeek(6), 10,
                              Patterns{{123, 2}, {124, 1}, {134, 1}, {234, 2}, {567, 4}},
                              Week{0, 1, 1, 0, 0, 0, 0}, 2, 2, 20, 0, 0},
                    WholeCase{rotaplan5Variant(), uniformWeek(6), 8,
                              Patterns{{12, 2}, {23, 1}, {34, 1}, {35, 1}, {45, 1}, {67, 2}},
                              Week{0, 1, 1, 0, 0, 0, 0}, 2, 1, 13, 1, 13}));

}  // namespace
