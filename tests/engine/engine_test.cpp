#include <gtest/gtest.h>

#include "week.h"

// A whole calculation of each variant on the week the planners know best.
TEST(Calculate, SixOnEveryDayFourDay) {
  const Variant& v = rotaplan4Variant();
  CalcState s(v);
  enterWeek(s, v, uniformWeek(6));
  v.calculate(s);
  EXPECT_EQ(s.runCount, 10);
  EXPECT_EQ(patternsOf(s, v), (Patterns{{123, 2}, {124, 1}, {134, 1}, {234, 2}, {567, 4}}));
  EXPECT_EQ(dayValues(s.extrasByDay), (Week{0, 1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(s.totalExtras, 2);
  EXPECT_EQ(s.splitCount1, 2);
  EXPECT_EQ(s.splitPercent1, 20);
  EXPECT_EQ(s.splitCount2, 0);
  EXPECT_EQ(s.splitPercent2, 0);
}

TEST(Calculate, SixOnEveryDayFiveDay) {
  const Variant& v = rotaplan5Variant();
  CalcState s(v);
  enterWeek(s, v, uniformWeek(6));
  v.calculate(s);
  EXPECT_EQ(s.runCount, 8);
  EXPECT_EQ(patternsOf(s, v), (Patterns{{12, 2}, {23, 1}, {34, 1}, {35, 1}, {45, 1}, {67, 2}}));
  EXPECT_EQ(dayValues(s.extrasByDay), (Week{0, 1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(s.totalExtras, 2);
  EXPECT_EQ(s.splitCount1, 1);
  EXPECT_EQ(s.splitPercent1, 13);
  EXPECT_EQ(s.splitCount2, 1);
  EXPECT_EQ(s.splitPercent2, 13);
}
