#include "batch/rotation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "batch/best_assignment.h"
#include "batch/week_calculator.h"
#include "batch_fixture.h"
#include "core/fault.h"

namespace {

// The oracle's own reading of a line: its seven days, true for a work day.
std::array<bool, 7> workDays(int code) {
  std::array<bool, 7> work{};
  work.fill(true);
  for (int c = code; c > 0; c /= 10) work[c % 10 - 1] = false;
  return work;
}

// The longest run of work days in the cycle, found by walking its days twice
// round, day by day.
int walkedLongestStretch(const std::vector<int>& codes) {
  int longest = 0, run = 0;
  for (int lap = 0; lap < 2; ++lap) {
    for (int code : codes) {
      for (bool work : workDays(code)) {
        run = work ? run + 1 : 0;
        longest = std::max(longest, run);
      }
    }
  }
  return longest;
}

// The longest stretch of two weeks laid side by side, walked day by day.
int pairStretch(int a, int b) {
  int longest = 0, run = 0;
  for (int code : {a, b}) {
    for (bool work : workDays(code)) {
      run = work ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  }
  return longest;
}

std::vector<int> linesOf(int offDays, const std::vector<Count>& lineCount) {
  const auto codes = pattern_codes::all(offDays);
  std::vector<int> lines;
  for (std::size_t i = 0; i < codes.size(); ++i) lines.insert(lines.end(), lineCount[i], codes[i]);
  return lines;
}

// The smallest longest stretch over every distinct cyclic order of the lines
// (the first line kept in place, the others in every distinct order).
int bruteForceSmallest(std::vector<int> lines) {
  if (lines.empty()) return 0;
  std::sort(lines.begin(), lines.end());
  std::map<std::pair<int, int>, int> pair;
  for (int a : lines) {
    for (int b : lines) pair[{a, b}] = pairStretch(a, b);
  }
  int smallest = 100;
  do {
    int longest = 0;
    for (std::size_t i = 0; i < lines.size() && longest < smallest; ++i) {
      longest = std::max(longest, pair[{lines[i], lines[(i + 1) % lines.size()]}]);
    }
    smallest = std::min(smallest, longest);
  } while (std::next_permutation(lines.begin() + 1, lines.end()));
  return smallest;
}

// Checks everything a rotation claims about itself against the lines it was
// given and the oracle's walk.
void checkRotation(int offDays, const std::vector<Count>& lineCount, int limit, const Rotation& r) {
  std::vector<int> given = linesOf(offDays, lineCount), ordered = r.codes;
  std::sort(given.begin(), given.end());
  std::sort(ordered.begin(), ordered.end());
  ASSERT_EQ(ordered, given) << "the cycle holds every line once";
  EXPECT_EQ(r.maxWorkDays, limit);
  EXPECT_EQ(r.longestStretch, walkedLongestStretch(r.codes));
  EXPECT_EQ(r.longestStretch, longestStretch(r.codes));
  EXPECT_EQ(r.feasible, r.smallestMaxWorkDays <= limit);
  if (r.feasible) {
    EXPECT_LE(r.longestStretch, limit);
  } else {
    EXPECT_EQ(r.longestStretch, r.smallestMaxWorkDays);
  }
  EXPECT_LE(r.smallestMaxWorkDays, r.longestStretch);

  std::vector<int> weekend;
  for (std::size_t i = 0; i < r.codes.size(); ++i) {
    const auto work = workDays(r.codes[i]);
    if (!work[5] && !work[6]) weekend.push_back(static_cast<int>(i) + 1);
  }
  EXPECT_EQ(r.weekendLines, weekend);
  int gap = 0;  // walked: weeks from each weekend-off line to the next one
  for (std::size_t i = 0; i < weekend.size(); ++i) {
    int weeks = 1;
    while (!weekendOff(r.codes[(weekend[i] - 1 + weeks) % r.codes.size()])) ++weeks;
    gap = std::max(gap, weeks);
  }
  EXPECT_EQ(r.largestWeekendGap, gap);
}

std::vector<Count> countsOf(int offDays, const std::map<int, Count>& lines) {
  const auto codes = pattern_codes::all(offDays);
  std::vector<Count> counts(codes.size());
  for (const auto& [code, n] : lines) {
    counts[static_cast<std::size_t>(std::find(codes.begin(), codes.end(), code) - codes.begin())] =
        n;
  }
  return counts;
}

class Exact : public testing::TestWithParam<int> {};

// For every set of up to nine lines tried, the smallest limit is the one that
// trying every order finds.
TEST_P(Exact, MatchesTryingEveryOrder) {
  const int offDays = GetParam();
  const std::size_t kinds = pattern_codes::all(offDays).size();
  std::mt19937 rng(1234u + static_cast<unsigned>(offDays));
  std::uniform_int_distribution<int> size(1, 9), limit(1, 13);
  int infeasible = 0;
  for (int i = 0; i < 300; ++i) {
    // A few kinds only, so that lines repeat as in real weeks.
    std::vector<Count> counts(kinds);
    std::uniform_int_distribution<std::size_t> kind(0, kinds - 1);
    const std::size_t few = 1 + rng() % 6;
    std::vector<std::size_t> chosen;
    for (std::size_t k = 0; k < few; ++k) chosen.push_back(kind(rng));
    const int n = size(rng);
    for (int l = 0; l < n; ++l) counts[chosen[rng() % chosen.size()]] += 1;

    const int k = limit(rng);
    const Rotation r = rotate(offDays, counts, k);
    const int expected = bruteForceSmallest(linesOf(offDays, counts));
    EXPECT_EQ(r.smallestMaxWorkDays, expected) << testing::PrintToString(linesOf(offDays, counts));
    EXPECT_EQ(r.feasible, expected <= k);
    checkRotation(offDays, counts, k, r);
    infeasible += r.feasible ? 0 : 1;
  }
  EXPECT_GT(infeasible, 0);
}

// The same on the lines of small weeks as the exchanges and the best
// assignment leave them.
TEST_P(Exact, MatchesTryingEveryOrderOnSmallWeeks) {
  const int offDays = GetParam();
  const Variant& v = variantOf(7 - offDays);
  WeekCalculator calc(v);
  std::mt19937 rng(77u + static_cast<unsigned>(offDays));
  std::uniform_int_distribution<Count> day(0, 6);
  int tried = 0;
  while (tried < 60) {
    Week week{};
    for (Count& d : week) d = day(rng);
    const CalcState& s = calc.calculate(week);
    if (s.runCount < 1 || s.runCount > 9) continue;
    ++tried;
    std::vector<Count> exchanged;
    for (int code : pattern_codes::all(offDays)) exchanged.push_back(s.patternCount[code]);
    const BestAssignment best = bestAssignment(offDays, offByDayOf(s));
    const std::vector<Count> bestLines(best.patternCount.begin(),
                                       best.patternCount.begin() + exchanged.size());
    for (const std::vector<Count>& counts : {exchanged, bestLines}) {
      const Rotation r = rotate(offDays, counts, 6);
      EXPECT_EQ(r.smallestMaxWorkDays, bruteForceSmallest(linesOf(offDays, counts)))
          << testing::PrintToString(week);
      checkRotation(offDays, counts, 6, r);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothVariants, Exact, testing::Values(3, 2));

class GeneratedWeeks : public testing::TestWithParam<int> {};

// Weeks of every size: the cycle is a permutation of the week's lines, within
// the limit whenever an order within it exists, and the same on every call.
TEST_P(GeneratedWeeks, GiveValidCycles) {
  const Variant& v = variantOf(GetParam());
  WeekCalculator calc(v);
  std::mt19937 rng(31u + static_cast<unsigned>(GetParam()));
  for (int i = 0; i < 120; ++i) {
    const CalcState& s = calc.calculate(generatedWeek(rng, v.weeklyLimit));
    std::vector<Count> counts;
    for (int code : pattern_codes::all(v.offDaysPerRun)) counts.push_back(s.patternCount[code]);
    const int limit = 4 + i % 6;
    const Rotation r = rotate(v.offDaysPerRun, counts, limit);
    checkRotation(v.offDaysPerRun, counts, limit, r);
    if (i % 10 == 0) {
      EXPECT_EQ(rotate(v.offDaysPerRun, counts, limit).codes, r.codes);
    }
    // A cycle within one day less than the smallest limit does not exist.
    if (r.smallestMaxWorkDays > 1) {
      EXPECT_FALSE(rotate(v.offDaysPerRun, counts, r.smallestMaxWorkDays - 1).feasible);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothVariants, GeneratedWeeks, testing::Values(4, 5));

struct HandCase {
  const char* what;
  int offDays;
  std::map<int, Count> lines;
  int limit;
  bool feasible;
  int smallest;
  int largestWeekendGap;  // at most; the spread need not be the best there is
};

void PrintTo(const HandCase& c, std::ostream* os) {
  *os << c.what;
}

class HandPicked : public testing::TestWithParam<HandCase> {};

TEST_P(HandPicked, GiveTheKnownAnswer) {
  const HandCase& c = GetParam();
  const std::vector<Count> counts = countsOf(c.offDays, c.lines);
  const Rotation r = rotate(c.offDays, counts, c.limit);
  EXPECT_EQ(r.feasible, c.feasible);
  EXPECT_EQ(r.smallestMaxWorkDays, c.smallest);
  EXPECT_LE(r.largestWeekendGap, c.largestWeekendGap);
  checkRotation(c.offDays, counts, c.limit, r);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HandPicked,
    testing::Values(
        // Sa/Su off every week: Mo..Fr, then the weekend, in every week.
        HandCase{"all lines alike, 5-day", 2, {{67, 12}}, 6, true, 5, 1},
        // Mo/We/Fr off: Tu, Th, then Sa Su of one week and Mo off in the next.
        HandCase{"all lines alike, 4-day", 3, {{135, 7}}, 6, true, 2, 0},
        // Some Mo/Tu-off line must be followed by a Sa/Su-off line at least
        // once: We..Su, then Mo..Fr, ten days.
        HandCase{"Mo/Tu and Sa/Su off only", 2, {{12, 3}, {67, 3}}, 6, false, 10, 2},
        HandCase{"Mo/Tu and Sa/Su off only, limit met", 2, {{12, 3}, {67, 3}}, 10, true, 10, 2},
        // The Mo/Su-off line (Tu..Sa inside it) leads out of the Mo/Tu-off
        // lines; a Sa/Su-off line may follow only it or another Sa/Su-off
        // line, so the two of them stand together.
        HandCase{"a bridge line", 2, {{12, 2}, {17, 1}, {67, 2}}, 6, true, 5, 4},
        // Mo/We/Fr off ends on Sa Su, Tu/Th/Sa off begins with Mo: going from
        // the one kind to the other once takes three days.
        HandCase{"limit 1", 3, {{135, 2}, {246, 2}}, 1, false, 3, 0},
        HandCase{"limit 1, 5-day", 2, {{17, 3}}, 1, false, 5, 0},
        // Mo/Tu/We off ends on Th..Su: leaving those lines takes Mo Tu of a
        // We/Th/Fr-off line (six days), which Fr/Sa/Su-off lines follow.
        HandCase{"consecutive days off", 3, {{123, 2}, {567, 2}, {345, 1}}, 6, true, 6, 4},
        HandCase{"no lines", 3, {}, 6, true, 0, 0}));

TEST(HandPicked, NoFullWeekRunsGiveAnEmptyCycle) {
  const Variant& v = variantOf(4);
  WeekCalculator calc(v);
  const CalcState& s = calc.calculate({3, 0, 0, 0, 0, 0, 0});
  ASSERT_EQ(s.runCount, 0);
  std::vector<Count> counts;
  for (int code : pattern_codes::all(3)) counts.push_back(s.patternCount[code]);
  const Rotation r = rotate(3, counts, 6);
  EXPECT_TRUE(r.codes.empty());
  EXPECT_TRUE(r.feasible);
  EXPECT_EQ(r.longestStretch, 0);
  EXPECT_TRUE(r.weekendLines.empty());
  EXPECT_EQ(r.largestWeekendGap, 0);
}

// The weekend-off lines of a large week are spread round the cycle: no gap
// is more than twice as long as the least that the lines allow.
TEST(WeekendSpread, IsEvenOnLargeWeeks) {
  struct Case {
    int workDays;
    int leastGap;
  };
  // 4-day: 1100 lines, 600 of them weekend-off (Mo/Sa/Su and Fr/Sa/Su off):
  // two weeks at the least. 5-day: 880 lines, 380 of them Sa/Su off; only a
  // Mo/Su-off line (100 of them) or another Sa/Su-off line may come before
  // one of those, so there are at most 100 runs of them and the 500 other
  // lines make gaps of six weeks at the least.
  for (const Case c : {Case{4, 2}, Case{5, 6}}) {
    const Variant& v = variantOf(c.workDays);
    WeekCalculator calc(v);
    const CalcState& s = calc.calculate({700, 700, 700, 700, 700, 500, 400});
    std::vector<Count> counts;
    for (int code : pattern_codes::all(v.offDaysPerRun)) counts.push_back(s.patternCount[code]);
    const Rotation r = rotate(v.offDaysPerRun, counts, 6);
    ASSERT_TRUE(r.feasible);
    EXPECT_EQ(r.codes.size(), c.workDays == 4 ? 1100u : 880u);
    EXPECT_EQ(r.weekendLines.size(), c.workDays == 4 ? 600u : 380u);
    EXPECT_LE(r.largestWeekendGap, 2 * c.leastGap) << c.workDays << "-day";
  }
}

TEST(Rotation, NeedsALimitOfOneDayOrMore) {
  EXPECT_THROW(rotate(2, std::vector<Count>(21, 1), 0), Fault);
}

}  // namespace
