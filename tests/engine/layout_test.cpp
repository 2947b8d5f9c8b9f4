/*
 * Checks the pattern counts and day-off slots as they stand after sizing and layout, before an
 * exchange changes the counts. Sizing decides how many runs are off on each day, and the layout
 * writes those days into the slots in order and combines them into one code per run. These counts
 * are the starting point for the trades in the exchange tests.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine_steps/steps.h"
#include "week.h"

namespace {

struct LayoutCase {
  const Variant& variant;
  Week week;
  Patterns patterns;  // before the exchange
};

using ::PrintTo;

// Can be called repeatedly on one state, because enterWeek clears what the previous week left.
void sizeAndLayOut(CalcState& s, const Variant& v, const Week& week) {
  enterWeek(s, v, week);
  engine_steps::sizeRuns(s, v.engine.workDaysPerRun, v.engine.offDaysPerRun, v.engine.extrasOrder);
  engine_steps::layOutDaysOff(s, v.engine.offDaysPerRun);
}

class Layout : public testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, PatternCodesBeforeTheExchange) {
  const LayoutCase& c = GetParam();
  CalcState s(c.variant.engine);
  sizeAndLayOut(s, c.variant, c.week);
  EXPECT_EQ(patternsOf(s, c.variant), c.patterns);
}

const Variant& v4 = rotaplan4Variant();
const Variant& v5 = rotaplan5Variant();

// With R runs, run i takes slots i, i + R and i + 2R. For two runs entered every day, R is 3 and
// the slots are 1 2 2 3 3 4 5 6 7, so the runs get 135, 236 and 247. No run gets the same day
// twice, since a day fills at most R slots in a row.
INSTANTIATE_TEST_SUITE_P(
    FourDay, Layout,
    testing::Values(
        LayoutCase{v4, uniformWeek(0), {}}, LayoutCase{v4, {10, 0, 0, 0, 0, 0, 0}, {}},
        LayoutCase{v4, uniformWeek(1), {{123, 1}}},
        LayoutCase{v4, uniformWeek(2), {{135, 1}, {236, 1}, {247, 1}}},
        LayoutCase{v4,
                   uniformWeek(4),
                   {{135, 1}, {136, 1}, {146, 1}, {246, 1}, {247, 1}, {257, 1}, {357, 1}}},
        LayoutCase{v4, {8, 8, 8, 8, 0, 0, 0}, {{567, 8}}},
        LayoutCase{v4, {20, 5, 5, 5, 5, 0, 0}, {{267, 2}, {367, 2}, {467, 1}, {567, 1}}},
        LayoutCase{v4, {7, 7, 7, 7, 7, 7, 0}, {{137, 1}, {147, 2}, {247, 1}, {257, 3}, {367, 3}}},
        LayoutCase{
            v4,
            uniformWeek(3121),
            {{135, 781}, {136, 781}, {146, 779}, {246, 780}, {247, 781}, {257, 780}, {357, 779}}}));

// The same stepping with two slots per run: for five runs a day R is 7, so run 1 takes slots 1 and
// 8, which hold days 1 and 4, giving 14.
INSTANTIATE_TEST_SUITE_P(
    FiveDay, Layout,
    testing::Values(LayoutCase{v5, uniformWeek(0), {}},
                    LayoutCase{v5,
                               uniformWeek(5),
                               {{14, 1}, {15, 1}, {25, 1}, {26, 1}, {36, 1}, {37, 1}, {47, 1}}},
                    LayoutCase{v5, uniformWeek(4), {{14, 1}, {24, 1}, {25, 1}, {36, 1}, {37, 1}}},
                    LayoutCase{v5, {20, 5, 5, 5, 5, 0, 0}, {{67, 5}}},
                    LayoutCase{v5, uniformWeek(1), {{23, 1}}},
                    LayoutCase{v5, uniformWeek(2), {{13, 1}, {24, 1}}},
                    LayoutCase{v5,
                               {7, 7, 7, 7, 7, 7, 0},
                               {{17, 1}, {27, 2}, {37, 2}, {47, 1}, {57, 1}, {67, 1}}}));

// Starts at 1 because entry 0 is not a slot.
std::vector<Count> slotsOf(const CalcState& s) {
  std::vector<Count> slots;
  for (std::size_t i = 1; i < s.daysOff.size(); ++i) slots.push_back(s.daysOff[i]);
  return slots;
}

TEST(Layout, SlotsHoldTheOffDaysInDayOrder) {
  CalcState s4(v4.engine);
  sizeAndLayOut(s4, v4, uniformWeek(2));
  EXPECT_EQ(slotsOf(s4), (std::vector<Count>{1, 2, 2, 3, 3, 4, 5, 6, 7}));
  CalcState s5(v5.engine);
  sizeAndLayOut(s5, v5, uniformWeek(5));
  EXPECT_EQ(slotsOf(s5), (std::vector<Count>{1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7}));
  sizeAndLayOut(s5, v5, {7, 7, 7, 7, 7, 7, 0});
  // Nobody works day 7, so it fills one slot for each of the 8 runs.
  EXPECT_EQ(slotsOf(s5), (std::vector<Count>{1, 2, 2, 3, 3, 4, 5, 6, 7, 7, 7, 7, 7, 7, 7, 7}));
}

}  // namespace
