#include "planning/assignment/best_assignment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "core/fault.h"
#include "planning/week/week_calculator.h"
#include "support/plan_fixture.h"

namespace planning {

namespace {

using Off = std::array<Count, 7>;
using Rank = std::pair<Count, Count>;  // split runs, then the second class

// A code's rank from its split class (the classes are held to the hand tables
// by the engine's split tests).
Rank rankOf(int code, int offDays) {
  const pattern_codes::Split s = pattern_codes::splitOf(code, offDays);
  return {s == pattern_codes::Split::None ? 0 : 1, s == pattern_codes::Split::Second ? 1 : 0};
}

// The split runs, the second class, and minus the weekend-off runs: the
// order the best assignment ranks assignments in.
using FullRank = std::tuple<Count, Count, Count>;

// Checks that the assignment meets the counts and that its totals are right;
// gives back its rank.
Rank checkAssignment(int offDays, const Off& off, const BestAssignment& best) {
  const auto codes = pattern_codes::all(offDays);
  Off met{};
  Count runs = 0;
  Rank rank{0, 0};
  for (std::size_t j = 0; j < codes.size(); ++j) {
    const Count n = best.patternCount[j];
    EXPECT_GE(n, 0);
    runs += n;
    for (int c = codes[j]; c > 0; c /= 10) met[c % 10 - 1] += n;
    rank.first += rankOf(codes[j], offDays).first * n;
    rank.second += rankOf(codes[j], offDays).second * n;
  }
  Count total = 0;
  for (Count c : off) total += c;
  EXPECT_EQ(met, off);
  EXPECT_EQ(runs * offDays, total);
  EXPECT_EQ(best.splitRuns, rank.first);
  EXPECT_EQ(best.splitCount2, rank.second);
  return rank;
}

std::map<int, Count> patternsOf(int offDays, const BestAssignment& best) {
  std::map<int, Count> out;
  const auto codes = pattern_codes::all(offDays);
  for (std::size_t j = 0; j < codes.size(); ++j) {
    if (best.patternCount[j] != 0) out[codes[j]] = best.patternCount[j];
  }
  return out;
}

// Weeks whose one assignment without split runs was worked out by hand.
struct KnownWeek {
  int workDays;
  Count everyDay;
  std::map<int, Count> patterns;
};

void PrintTo(const KnownWeek& k, std::ostream* os) {
  *os << k.workDays << "-day, " << k.everyDay << " every day";
}

class KnownWeeks : public testing::TestWithParam<KnownWeek> {};

TEST_P(KnownWeeks, HaveNoSplitRuns) {
  const KnownWeek& k = GetParam();
  const Variant& v = variantOf(k.workDays);
  WeekCalculator calc(v.engine);
  const CalcState& s = calc.calculate(
      {k.everyDay, k.everyDay, k.everyDay, k.everyDay, k.everyDay, k.everyDay, k.everyDay});
  const BestAssignment best = bestAssignment(v.engine.offDaysPerRun, offByDayOf(s));
  EXPECT_EQ(best.splitRuns, 0);
  EXPECT_EQ(best.splitCount2, 0);
  EXPECT_EQ(patternsOf(v.engine.offDaysPerRun, best), k.patterns);
  checkAssignment(v.engine.offDaysPerRun, offByDayOf(s), best);
}

INSTANTIATE_TEST_SUITE_P(
    ByHand, KnownWeeks,
    testing::Values(
        // Days off 4, 5, 5, 4, 4, 4, 4 over 10 runs.
        KnownWeek{4, 6, {{123, 2}, {127, 1}, {167, 1}, {234, 2}, {345, 1}, {456, 1}, {567, 2}}},
        // Days off 2, 3, 3, 2, 2, 2, 2 over 8 runs.
        KnownWeek{5, 6, {{12, 1}, {17, 1}, {23, 2}, {34, 1}, {45, 1}, {56, 1}, {67, 1}}},
        // The largest 4-day week: days off 2341 Mo..We, 2340 Th..Su, 5461 runs;
        // the exchanges leave 1560 split runs here.
        KnownWeek{
            4,
            3121,
            {{123, 781}, {127, 780}, {167, 780}, {234, 780}, {345, 780}, {456, 780}, {567, 780}}}));

// Every days-off count that up to `runs` runs can have, with its best rank
// found by trying every multiset of patterns.
std::map<Off, FullRank> exhaustiveBest(int offDays, int runs) {
  const auto codes = pattern_codes::all(offDays);
  std::map<Off, FullRank> best;
  std::vector<int> chosen;
  const auto visit = [&](auto&& self, std::size_t from) -> void {
    if (!chosen.empty()) {
      Off off{};
      FullRank rank{0, 0, 0};
      for (int j : chosen) {
        for (int c = codes[j]; c > 0; c /= 10) off[c % 10 - 1] += 1;
        std::get<0>(rank) += rankOf(codes[j], offDays).first;
        std::get<1>(rank) += rankOf(codes[j], offDays).second;
        std::get<2>(rank) -= hasWeekendOff(codes[j]) ? 1 : 0;
      }
      auto [it, fresh] = best.emplace(off, rank);
      if (!fresh) it->second = std::min(it->second, rank);
    }
    if (static_cast<int>(chosen.size()) == runs) return;
    for (std::size_t j = from; j < codes.size(); ++j) {
      chosen.push_back(static_cast<int>(j));
      self(self, j);
      chosen.pop_back();
    }
  };
  visit(visit, 0);
  return best;
}

class Exhaustive : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(Exhaustive, MatchesTryingEveryAssignment) {
  const int offDays = GetParam().first;
  const std::map<Off, FullRank> expected = exhaustiveBest(offDays, GetParam().second);
  const auto fullRank = [&](const Off& off, const BestAssignment& b) {
    const Rank r = checkAssignment(offDays, off, b);
    return FullRank{r.first, r.second, -weekendsOffOf(offDays, b.patternCount)};
  };
  int i = 0;
  for (const auto& [off, rank] : expected) {
    const BestAssignment best = bestAssignment(offDays, off);
    EXPECT_EQ(fullRank(off, best), rank) << "off " << testing::PrintToString(off);
    // Branch and bound alone, on a sample, reaches the same rank.
    if (i++ % 11 == 0) {
      const BestAssignment bb = bestAssignmentByBranchAndBound(offDays, off);
      EXPECT_EQ(fullRank(off, bb), rank) << "off " << testing::PrintToString(off);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(SmallWeeks, Exhaustive, testing::Values(std::pair{3, 4}, std::pair{2, 5}));

class Generated : public testing::TestWithParam<int> {};

TEST_P(Generated, NeverWorseThanTheExchanges) {
  const Variant& v = variantOf(GetParam());
  WeekCalculator calc(v.engine);
  std::mt19937 rng(4711u + GetParam());
  int better = 0;
  for (int i = 0; i < 400; ++i) {
    const Week week = generatedWeek(rng, v.engine.weeklyLimit);
    const CalcState& s = calc.calculate(week);
    const Off off = offByDayOf(s);
    const BestAssignment best = bestAssignment(v.engine.offDaysPerRun, off);
    const std::string where = "week " + testing::PrintToString(week);
    const Rank rank = checkAssignment(v.engine.offDaysPerRun, off, best);
    Count runs = 0;
    for (Count n : best.patternCount) runs += n;
    EXPECT_EQ(runs, s.runCount) << where;
    const Rank exchange{exchangeSplitRuns(s, v), s.splitCount2};
    EXPECT_LE(rank, exchange) << where;
    if (rank < exchange) ++better;
    if (exchange.first == 0) {
      // Without split runs the assignment is the only one there is.
      std::map<int, Count> exchanged;
      for (int code : pattern_codes::all(v.engine.offDaysPerRun)) {
        if (s.patternCount[code] != 0) exchanged[code] = s.patternCount[code];
      }
      EXPECT_EQ(patternsOf(v.engine.offDaysPerRun, best), exchanged) << where;
    }
  }
  EXPECT_GT(better, 0);  // the exchanges are not always the best
}

INSTANTIATE_TEST_SUITE_P(BothVariants, Generated, testing::Values(4, 5));

TEST(BestAssignment, IsTheSameOnEveryCall) {
  const Off a{40, 35, 31, 22, 27, 24, 31}, b{7, 3, 9, 1, 0, 2, 8};
  const BestAssignment first = bestAssignment(3, a);
  bestAssignment(3, b);
  EXPECT_EQ(bestAssignment(3, a).patternCount, first.patternCount);
}

struct BadCounts {
  int offDays;
  Off off;
};

void PrintTo(const BadCounts& b, std::ostream* os) {
  *os << b.offDays << " days off, " << testing::PrintToString(b.off);
}

class BadCountsTest : public testing::TestWithParam<BadCounts> {};

TEST_P(BadCountsTest, AreAnInternalError) {
  EXPECT_THROW(bestAssignment(GetParam().offDays, GetParam().off), InternalError);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BadCountsTest,
                         testing::Values(BadCounts{2, {1, 0, 0, 0, 0, 0, 0}},    // half a run
                                         BadCounts{2, {2, 0, 0, 0, 0, 0, 0}},    // Mo twice a run
                                         BadCounts{3, {-1, 1, 3, 0, 0, 0, 0}},   // negative
                                         BadCounts{4, {1, 1, 1, 1, 0, 0, 0}}));  // no such runs

}  // namespace

}  // namespace planning
