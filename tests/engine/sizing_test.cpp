/*
 * Checks the sizing step alone: how many full runs a week yields, which entered runs are left as
 * extras, and how many runs are off on each day. The results are tied together, since worked and
 * off runs on a day add up to the run count, and worked runs and extras add up to what was
 * entered. The later steps build on these values.
 */
#include <gtest/gtest.h>

#include "engine_steps/steps.h"
#include "week.h"

namespace {

struct SizingCase {
  const Variant& variant;
  Week week;
  Count runCount;
  // An empty {} in the tables means seven zeros.
  Week extras;
  Count totalExtras;
  Week offByDay;
};

using ::PrintTo;

class Sizing : public testing::TestWithParam<SizingCase> {};

TEST_P(Sizing, RunsExtrasAndDaysOff) {
  const SizingCase& c = GetParam();
  CalcState s(c.variant.engine);
  enterWeek(s, c.variant, c.week);
  engine_steps::sizeRuns(s, c.variant.engine.workDaysPerRun, c.variant.engine.offDaysPerRun,
                         c.variant.engine.extrasOrder);
  EXPECT_EQ(s.runCount, c.runCount);
  EXPECT_EQ(dayValues(s.extrasByDay), c.extras);
  EXPECT_EQ(s.totalExtras, c.totalExtras);
  EXPECT_EQ(dayValues(s.offByDay), c.offByDay);
  // One slot for each day off of each run, plus the unused entry 0, so a week without runs still
  // has size 1.
  EXPECT_EQ(s.daysOff.size(),
            static_cast<std::size_t>(c.runCount * c.variant.engine.offDaysPerRun + 1));
  for (int d = 1; d <= 7; ++d) {
    EXPECT_EQ(s.workRuns[d], c.runCount - c.offByDay[d - 1]);
    EXPECT_EQ(s.enteredRuns[d], c.week[d - 1]);
  }
}

const Variant& v4 = rotaplan4Variant();
const Variant& v5 = rotaplan5Variant();

// The run count is the largest R for which the days, each counted up to R, supply 4R. In the week
// 20 5 5 5 5 0 0, R = 6 gives 26 against 24, but R = 7 gives 27 against 28. Day 1 must leave 20 -
// 6 = 14 extras, and the remaining two go to days 2 and 3. In the even weeks the extras go to day
// 2 first, then 3, then 1.
INSTANTIATE_TEST_SUITE_P(
    FourDay, Sizing,
    testing::Values(
        SizingCase{v4, uniformWeek(0), 0, {}, 0, {}},
        SizingCase{v4, {10, 0, 0, 0, 0, 0, 0}, 0, {10, 0, 0, 0, 0, 0, 0}, 10, {}},
        SizingCase{v4, {0, 0, 3, 0, 0, 0, 0}, 0, {0, 0, 3, 0, 0, 0, 0}, 3, {}},
        SizingCase{v4, {9999, 9999, 0, 0, 0, 0, 0}, 0, {9999, 9999, 0, 0, 0, 0, 0}, 19998, {}},
        SizingCase{
            v4, {6539, 6539, 6539, 0, 0, 0, 0}, 0, {6539, 6539, 6539, 0, 0, 0, 0}, 19617, {}},
        SizingCase{
            v4, {20, 5, 5, 5, 5, 0, 0}, 6, {14, 1, 1, 0, 0, 0, 0}, 16, {0, 2, 2, 1, 1, 6, 6}},
        SizingCase{v4, {8, 8, 8, 8, 0, 0, 0}, 8, {}, 0, {0, 0, 0, 0, 8, 8, 8}},
        SizingCase{v4, uniformWeek(1), 1, {1, 1, 1, 0, 0, 0, 0}, 3, {1, 1, 1, 0, 0, 0, 0}},
        SizingCase{v4, uniformWeek(2), 3, {0, 1, 1, 0, 0, 0, 0}, 2, {1, 2, 2, 1, 1, 1, 1}},
        SizingCase{v4, uniformWeek(3), 5, {0, 1, 0, 0, 0, 0, 0}, 1, {2, 3, 2, 2, 2, 2, 2}},
        SizingCase{v4, uniformWeek(4), 7, {}, 0, {3, 3, 3, 3, 3, 3, 3}},
        SizingCase{v4, uniformWeek(5), 8, {1, 1, 1, 0, 0, 0, 0}, 3, {4, 4, 4, 3, 3, 3, 3}},
        SizingCase{v4, {7, 7, 7, 7, 7, 7, 0}, 10, {0, 1, 1, 0, 0, 0, 0}, 2, {3, 4, 4, 3, 3, 3, 10}},
        SizingCase{v4,
                   uniformWeek(3121),
                   5461,
                   {1, 1, 1, 0, 0, 0, 0},
                   3,
                   {2341, 2341, 2341, 2340, 2340, 2340, 2340}}));

// Here the extras of even weeks go to days 2, 3, 4 and then 1. The last week needs 8191 * 2 =
// 16382 slots, and one more run would pass the 16383 that the store can hold.
INSTANTIATE_TEST_SUITE_P(
    FiveDay, Sizing,
    testing::Values(
        SizingCase{v5, uniformWeek(0), 0, {}, 0, {}},
        SizingCase{v5, {10, 0, 0, 0, 0, 0, 0}, 0, {10, 0, 0, 0, 0, 0, 0}, 10, {}},
        SizingCase{
            v5, {20, 5, 5, 5, 5, 0, 0}, 5, {15, 0, 0, 0, 0, 0, 0}, 15, {0, 0, 0, 0, 0, 5, 5}},
        SizingCase{v5, uniformWeek(1), 1, {0, 1, 1, 0, 0, 0, 0}, 2, {0, 1, 1, 0, 0, 0, 0}},
        SizingCase{v5, uniformWeek(2), 2, {1, 1, 1, 1, 0, 0, 0}, 4, {1, 1, 1, 1, 0, 0, 0}},
        SizingCase{v5, uniformWeek(4), 5, {0, 1, 1, 1, 0, 0, 0}, 3, {1, 2, 2, 2, 1, 1, 1}},
        SizingCase{v5, uniformWeek(5), 7, {}, 0, {2, 2, 2, 2, 2, 2, 2}},
        SizingCase{v5, {0, 0, 3, 0, 0, 0, 0}, 0, {0, 0, 3, 0, 0, 0, 0}, 3, {}},
        SizingCase{v5,
                   {5851, 5851, 5851, 5851, 5851, 5851, 5853},
                   8191,
                   {1, 1, 1, 1, 0, 0, 0},
                   4,
                   {2341, 2341, 2341, 2341, 2340, 2340, 2338}}));

}  // namespace
