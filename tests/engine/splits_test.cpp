/*
 * Checks how many runs have their days off split up, and the rounded percentages, after a
 * variant's whole calculation. A separate test compares the split classes of the pattern codes
 * with lists written by hand. The classes explain the expected counts: each final pattern belongs
 * to one class, and its runs go into the split totals accordingly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "core/pattern_codes.h"
#include "week.h"

namespace {

struct SplitCase {
  const Variant& variant;
  Week week;
  Count runCount;
  // The cases fill these by position, so each count is followed by its percentage of runCount.
  Count splitCount1, splitPercent1, splitCount2, splitPercent2;
  // Left out, the patterns are not checked; an empty map would instead demand that no code holds
  // runs.
  std::optional<Patterns> after = std::nullopt;
};

using ::PrintTo;

class Splits : public testing::TestWithParam<SplitCase> {};

TEST_P(Splits, TotalsAndPercentages) {
  const SplitCase& c = GetParam();
  CalcState s(c.variant.engine);
  enterWeek(s, c.variant, c.week);
  c.variant.calculate(s);
  EXPECT_EQ(s.runCount, c.runCount);
  EXPECT_EQ(s.splitCount1, c.splitCount1);
  EXPECT_EQ(s.splitPercent1, c.splitPercent1);
  EXPECT_EQ(s.splitCount2, c.splitCount2);
  EXPECT_EQ(s.splitPercent2, c.splitPercent2);
  if (c.after) {
    EXPECT_EQ(patternsOf(s, c.variant), *c.after);
  }
}

// The split classes as the planners' tables list them, written out by hand;
// the engines and the batch take theirs from the pattern codes.
TEST(SplitClasses, HoldTheCodesOfTheTables) {
  using pattern_codes::Split;
  struct Case {
    int offDays;
    Split split;
    std::vector<int> codes;
  };
  // The week wraps round, so days 7 and 1 are neighbours and 127 is unsplit. With three days off,
  // First has one neighbouring pair and Second has none. With two days off, neither class has
  // neighbours: First holds the pairs that include day 6 or 7, and Second those within days 1 to
  // 5.
  const Case cases[] = {
      {3, Split::None, {123, 127, 167, 234, 345, 456, 567}},
      {3, Split::First, {124, 125, 126, 134, 137, 145, 147, 156, 157, 235, 236,
                         237, 245, 256, 267, 346, 347, 356, 367, 457, 467}},
      {3, Split::Second, {135, 136, 146, 246, 247, 257, 357}},
      {2, Split::None, {12, 17, 23, 34, 45, 56, 67}},
      {2, Split::First, {16, 26, 27, 36, 37, 46, 47, 57}},
      {2, Split::Second, {13, 14, 15, 24, 25, 35}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.offDays << " days off, class " << static_cast<int>(c.split));
    // The comparison includes order, so the lists above must be ascending.
    const auto codes = pattern_codes::codesOf(c.split, c.offDays);
    EXPECT_EQ(std::vector<int>(codes.begin(), codes.end()), c.codes);
    // Checks the reverse direction, from a code back to its class.
    for (int code : c.codes) EXPECT_EQ(pattern_codes::splitOf(code, c.offDays), c.split) << code;
  }
  for (int offDays : {2, 3}) {
    const auto codes = pattern_codes::all(offDays);
    // The ways to choose 3 or 2 days out of 7, which the three classes share out as 7 + 21 + 7 and
    // 7 + 8 + 6.
    EXPECT_EQ(codes.size(), offDays == 3 ? 35u : 21u);
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
  }
}

const Variant& v4 = rotaplan4Variant();
const Variant& v5 = rotaplan5Variant();

// The two totals are separate here. The week 0 2 4 8 5 7 6 ends with two runs on 125, class First,
// and one on 135, class Second, so the counts are 2 and 1 of 8 runs. That is 25 and 12.5 percent,
// and the half goes up to 13. Weeks without runs give 0 percent.
INSTANTIATE_TEST_SUITE_P(
    FourDay, Splits,
    testing::Values(SplitCase{v4, uniformWeek(0), 0, 0, 0, 0, 0},
                    SplitCase{v4, {10, 0, 0, 0, 0, 0, 0}, 0, 0, 0, 0, 0},
                    SplitCase{v4, uniformWeek(1), 1, 0, 0, 0, 0},
                    SplitCase{v4, uniformWeek(2), 3, 0, 0, 0, 0},
                    SplitCase{v4, uniformWeek(3), 5, 1, 20, 0, 0},
                    SplitCase{v4, uniformWeek(4), 7, 2, 29, 0, 0},  // 28.57 goes up
                    SplitCase{v4, {7, 7, 7, 7, 7, 7, 0}, 10, 4, 40, 0, 0},
                    SplitCase{v4, {20, 5, 5, 5, 5, 0, 0}, 6, 5, 83, 0, 0},  // 83.33 goes down
                    SplitCase{v4,
                              {0, 0, 5, 7, 8, 8, 4},
                              8,
                              1,
                              13,
                              0,
                              0,  // 12.5 goes up
                              Patterns{{123, 3}, {124, 1}, {127, 4}}},
                    SplitCase{v4,
                              {0, 2, 4, 8, 5, 7, 6},
                              8,
                              2,
                              25,
                              1,
                              13,
                              Patterns{{123, 3}, {125, 2}, {127, 1}, {135, 1}, {167, 1}}},
                    SplitCase{
                        v4, {0, 1, 1, 2, 2, 0, 2}, 2, 1, 50, 1, 50, Patterns{{126, 1}, {136, 1}}},
                    SplitCase{v4, {0, 2, 0, 3, 2, 0, 1}, 1, 0, 0, 1, 100, Patterns{{136, 1}}},
                    SplitCase{v4, {15, 3112, 2253, 1431, 1077, 1775, 1461}, 2670, 1552, 58, 222, 8},
                    SplitCase{v4, uniformWeek(3121), 5461, 1560, 29, 0, 0}));

// Here a run of class Second counts in both totals. Three runs a day leave 35 as the only split
// pattern, with one run of four, so both counts are 1 and both percentages 25. Runs of class First
// count in the first total only: the week 7 7 7 7 7 7 0 has six of them, on 27, 37, 47 and 57.
INSTANTIATE_TEST_SUITE_P(
    FiveDay, Splits,
    testing::Values(
        SplitCase{v5, uniformWeek(0), 0, 0, 0, 0, 0},
        SplitCase{v5, {10, 0, 0, 0, 0, 0, 0}, 0, 0, 0, 0, 0},
        SplitCase{v5, uniformWeek(6), 8, 1, 13, 1, 13},
        SplitCase{v5, uniformWeek(5), 7, 1, 14, 1, 14},
        SplitCase{v5, uniformWeek(3), 4, 1, 25, 1, 25,
                  Patterns{{12, 1}, {34, 1}, {35, 1}, {67, 1}}},
        SplitCase{v5, {7, 7, 7, 7, 7, 7, 0}, 8, 6, 75, 0, 0},
        SplitCase{v5, {100, 100, 100, 100, 100, 50, 40}, 118, 4, 3, 4, 3},
        SplitCase{v5,
                  {5851, 5851, 5851, 5851, 5851, 5851, 5853},
                  8191,
                  1169,
                  14,
                  1169,
                  14,
                  Patterns{{12, 2341}, {34, 1172}, {35, 1169}, {45, 1169}, {56, 2}, {67, 2338}}}));

}  // namespace
