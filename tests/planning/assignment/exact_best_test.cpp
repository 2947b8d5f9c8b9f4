// The solver-free best of two ranks against trying every assignment (small
// counts), against the integer program solved by CBC and by the program's
// own branch and bound (generated weeks and the heaviest weeks), field by
// field, and against the method as first written, pattern for pattern; the
// best assignment, which ranks the weekend-off runs third, against CBC too.
#include "planning/assignment/exact_best.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "bench/engine/bench_weeks.h"
#include "planning/assignment/best_assignment.h"
#include "planning/assignment/days_off_draws.h"
#include "planning/assignment/exact_best_reference.h"
#include "planning/assignment/rules_oracle.h"
#include "planning/week/week_calculator.h"
#include "support/plan_fixture.h"

namespace planning {

namespace {

using Off = std::array<Count, 7>;
using Rank = std::pair<Count, Count>;

#ifdef ROTAPLAN_SANITIZED_BUILD
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

Count runsOf(int offDays, const Off& off) {
  Count total = 0;
  for (Count c : off) total += c;
  return total / offDays;
}

// The assignment meets the counts and its totals are those of its patterns.
void expectMeets(int offDays, const Off& off, const BestAssignment& best,
                 const std::string& where) {
  const auto codes = pattern_codes::all(offDays);
  Off met{};
  Rank rank{0, 0};
  for (std::size_t j = 0; j < codes.size(); ++j) {
    const Count n = best.patternCount[j];
    ASSERT_GE(n, 0) << where;
    for (int c = codes[j]; c > 0; c /= 10) met[c % 10 - 1] += n;
    const auto split = pattern_codes::splitOf(codes[j], offDays);
    if (split != pattern_codes::Split::None) rank.first += n;
    if (split == pattern_codes::Split::Second) rank.second += n;
  }
  EXPECT_EQ(met, off) << where;
  EXPECT_EQ(rank, Rank(best.splitRuns, best.splitCount2)) << where;
}

// Every multiset of up to `runs` patterns: the best rank of each days-off count.
std::map<Off, Rank> everyAssignment(int offDays, int runs) {
  const auto codes = pattern_codes::all(offDays);
  std::map<Off, Rank> best;
  Off off{};
  Rank rank{0, 0};
  const auto visit = [&](auto&& self, std::size_t from, int left) -> void {
    if (left < runs) {
      auto [it, fresh] = best.emplace(off, rank);
      if (!fresh && rank < it->second) it->second = rank;
    }
    if (left == 0) return;
    for (std::size_t j = from; j < codes.size(); ++j) {
      const auto split = pattern_codes::splitOf(codes[j], offDays);
      for (int c = codes[j]; c > 0; c /= 10) ++off[c % 10 - 1];
      rank.first += split != pattern_codes::Split::None;
      rank.second += split == pattern_codes::Split::Second;
      self(self, j, left - 1);
      for (int c = codes[j]; c > 0; c /= 10) --off[c % 10 - 1];
      rank.first -= split != pattern_codes::Split::None;
      rank.second -= split == pattern_codes::Split::Second;
    }
  };
  visit(visit, 0, runs);
  return best;
}

class ExactBest : public testing::TestWithParam<int> {
 protected:
  int offDays() const { return GetParam() == 4 ? 3 : 2; }
};

// Every days-off count of up to 5 (three days off) or 6 (two) runs.
TEST_P(ExactBest, MatchesTryingEveryAssignment) {
  const int runs = offDays() == 3 ? (kSanitized ? 4 : 5) : (kSanitized ? 5 : 6);
  const std::map<Off, Rank> expected = everyAssignment(offDays(), runs);
  EXPECT_GT(expected.size(), 1000u);
  for (const auto& [off, rank] : expected) {
    BestAssignment best;
    const std::string where = testing::PrintToString(off);
    ASSERT_TRUE(exactBestAssignment(offDays(), off, runsOf(offDays(), off), best)) << where;
    EXPECT_EQ(Rank(best.splitRuns, best.splitCount2), rank) << where;
    expectMeets(offDays(), off, best, where);
    if (HasFailure()) return;
  }
}

// The days off of generated weeks, of weeks at the limit and of the heaviest
// weeks, against branch and bound.
TEST_P(ExactBest, MatchesBranchAndBound) {
  const Variant& v = variantOf(GetParam());
  WeekCalculator calc(v.engine);
  std::vector<Week> weeks;
  for (const auto& w : (GetParam() == 4 ? engine_bench::weeks4() : engine_bench::weeks5())) {
    weeks.push_back(w.days);
  }
  std::mt19937 rng(31u + GetParam());
  const int generated = kSanitized ? 60 : 600;
  for (int i = 0; i < generated; ++i) weeks.push_back(generatedWeek(rng, v.engine.weeklyLimit));
  for (const Week& week : weeks) {
    const Off off = offByDayOf(calc.calculate(week));
    const std::string where = testing::PrintToString(week);
    BestAssignment best;
    ASSERT_TRUE(
        exactBestAssignment(v.engine.offDaysPerRun, off, runsOf(v.engine.offDaysPerRun, off), best))
        << where;
    const rules_oracle::Rank oracle = rules_oracle::best(v.engine.offDaysPerRun, off);
    EXPECT_EQ(best.splitRuns, oracle.split) << where;
    EXPECT_EQ(best.splitCount2, oracle.second) << where;
    expectMeets(v.engine.offDaysPerRun, off, best, where);
    // The branch and bound alone reaches the same rank.
    const BestAssignment searched = bestAssignmentByBranchAndBound(v.engine.offDaysPerRun, off);
    EXPECT_EQ(Rank(searched.splitRuns, searched.splitCount2), Rank(oracle.split, oracle.second))
        << where;
    expectMeets(v.engine.offDaysPerRun, off, searched, where);
    // bestAssignment reaches the same rank, and among those assignments the
    // most weekend-off runs, as the branch and bound does.
    const BestAssignment given = bestAssignment(v.engine.offDaysPerRun, off);
    EXPECT_EQ(Rank(given.splitRuns, given.splitCount2), Rank(oracle.split, oracle.second)) << where;
    EXPECT_EQ(weekendsOffOf(v.engine.offDaysPerRun, given.patternCount), oracle.weekends) << where;
    EXPECT_EQ(weekendsOffOf(v.engine.offDaysPerRun, searched.patternCount), oracle.weekends)
        << where;
    expectMeets(v.engine.offDaysPerRun, off, given, where);
    if (HasFailure()) return;
  }
}

// Days-off counts drawn directly, most days near the run count or near 0,
// where the two steps have the least room.
TEST_P(ExactBest, MatchesBranchAndBoundOnDrawnCounts) {
  const int k = offDays();
  std::mt19937 rng(57u + GetParam());
  const int draws = kSanitized ? 60 : 800;
  for (int i = 0; i < draws; ++i) {
    const Count runs = std::uniform_int_distribution<Count>(1, i % 3 == 0 ? 12 : 3000)(rng);
    Off off{};
    Count left = k * runs;
    // Spread k * runs over the days, none above runs.
    while (left > 0) {
      const int d = std::uniform_int_distribution<int>(0, 6)(rng);
      const Count room = std::min(left, runs - off[d]);
      if (room <= 0) continue;
      const Count take = std::uniform_int_distribution<Count>(1, room)(rng);
      off[d] += take;
      left -= take;
    }
    const std::string where = testing::PrintToString(off);
    BestAssignment best;
    ASSERT_TRUE(exactBestAssignment(k, off, runs, best)) << where;
    const rules_oracle::Rank oracle = rules_oracle::best(k, off);
    EXPECT_EQ(Rank(best.splitRuns, best.splitCount2), Rank(oracle.split, oracle.second)) << where;
    expectMeets(k, off, best, where);
    const BestAssignment searched = bestAssignmentByBranchAndBound(k, off);
    EXPECT_EQ(Rank(searched.splitRuns, searched.splitCount2), Rank(oracle.split, oracle.second))
        << where;
    expectMeets(k, off, searched, where);
    const BestAssignment given = bestAssignment(k, off);
    EXPECT_EQ(Rank(given.splitRuns, given.splitCount2), Rank(oracle.split, oracle.second)) << where;
    EXPECT_EQ(weekendsOffOf(k, given.patternCount), oracle.weekends) << where;
    expectMeets(k, off, given, where);
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(BothVariants, ExactBest, testing::Values(4, 5));

// The same assignment, pattern for pattern, as the method as first written,
// on days-off counts of every kind (bench/batch/best_compare takes a million).
TEST(ExactBestAssignment, IsTheAssignmentOfTheMethodAsFirstWritten) {
  DaysOffDraws draws(20261222u);
  const int n = kSanitized ? 6000 : 120000;
  int solverless = 0;
  for (int i = 0; i < n; ++i) {
    const DaysOff d = draws.next();
    BestAssignment fast, reference;
    const bool settled = exactBestAssignment(d.offDays, d.off, d.runs, fast);
    const std::string where = testing::PrintToString(d.off);
    ASSERT_EQ(settled, referenceBestAssignment(d.offDays, d.off, d.runs, reference)) << where;
    solverless += settled;
    EXPECT_EQ(fast.splitRuns, reference.splitRuns) << where;
    EXPECT_EQ(fast.splitCount2, reference.splitCount2) << where;
    ASSERT_EQ(fast.patternCount, reference.patternCount) << where;
    Count splitRuns = -1;
    EXPECT_EQ(exactFewestSplitRuns(d.offDays, d.off, d.runs, splitRuns), settled) << where;
    if (settled) {
      EXPECT_EQ(splitRuns, reference.splitRuns) << where;
    }
  }
  // Above the largest run count the method takes it settles nothing; the
  // draws hold a few such counts, and no other.
  EXPECT_LT(solverless, n);
  EXPECT_GT(solverless, n * 99 / 100);
}

}  // namespace

}  // namespace planning
