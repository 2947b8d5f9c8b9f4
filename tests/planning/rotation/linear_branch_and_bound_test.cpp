// The search over whole points held to trying every whole point of small
// random programs: the least cost, or that there is none; and the proven
// bounds of the relaxation below every whole point's cost.
#include "planning/rotation/linear_branch_and_bound.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <random>

#include "planning/rotation/linear_program.h"

namespace planning {

namespace {

struct Drawn {
  LinearProgram program;
  std::optional<long> least;  // over every whole point
};

// A program of up to six columns of small ranges and up to six rows of
// either side or both, and its least cost found by trying every point.
Drawn drawProgram(std::mt19937& rng) {
  Drawn d;
  LinearProgram& p = d.program;
  const int n = 1 + static_cast<int>(rng() % 6), m = 1 + static_cast<int>(rng() % 6);
  for (int j = 0; j < n; ++j)
    p.addColumn(0, 1 + static_cast<long>(rng() % 4), static_cast<long>(rng() % 11) - 5);
  for (int i = 0; i < m; ++i) {
    std::vector<ProgramTerm> terms;
    for (int j = 0; j < n; ++j) {
      if (rng() % 2 != 0) terms.push_back({j, static_cast<long>(rng() % 7) - 3});
    }
    const long a = static_cast<long>(rng() % 13) - 6, b = a + static_cast<long>(rng() % 8);
    const int kind = static_cast<int>(rng() % 4);
    p.addRow(terms, kind == 1 ? LinearProgram::kNone : a,
             kind == 2 ? LinearProgram::kNone : (kind == 3 ? a : b));
  }
  std::vector<long> x(static_cast<std::size_t>(n), 0);
  std::function<void(int)> each = [&](int j) {
    if (j == n) {
      for (const LinearRow& r : p.rows) {
        long s = 0;
        for (const ProgramTerm& t : r.terms)
          s += t.coefficient * x[static_cast<std::size_t>(t.column)];
        if ((r.lower != LinearProgram::kNone && s < r.lower) ||
            (r.upper != LinearProgram::kNone && s > r.upper))
          return;
      }
      long c = 0;
      for (int k = 0; k < n; ++k)
        c += p.cost[static_cast<std::size_t>(k)] * x[static_cast<std::size_t>(k)];
      if (!d.least || c < *d.least) d.least = c;
      return;
    }
    for (long v = p.lower[static_cast<std::size_t>(j)]; v <= p.upper[static_cast<std::size_t>(j)];
         ++v) {
      x[static_cast<std::size_t>(j)] = v;
      each(j + 1);
    }
  };
  each(0);
  return d;
}

TEST(BranchAndBound, FindsTheLeastCostOfEveryWholePoint) {
  std::mt19937 rng(2025);
  int none = 0;
  for (int i = 0; i < 4000; ++i) {
    const Drawn d = drawProgram(rng);
    const std::vector<bool> whole(static_cast<std::size_t>(d.program.columns()), true);
    const WholeResult r = searchWhole(
        d.program, whole, [](const std::vector<double>&) { return std::vector<LinearRow>{}; },
        [](const std::vector<long>&) { return PointCheck{}; }, WholeLimits{},
        std::numeric_limits<long>::min());
    ASSERT_NE(r.outcome, WholeOutcome::Unsettled) << "draw " << i;
    ASSERT_EQ(r.outcome == WholeOutcome::Optimal, d.least.has_value()) << "draw " << i;
    if (d.least) {
      EXPECT_EQ(r.value, *d.least) << "draw " << i;
    }
    none += d.least ? 0 : 1;
  }
  EXPECT_GT(none, 400);
}

// Every relaxation's proven bound is at most the least whole cost, and a
// proven infeasibility only where no whole point is.
TEST(BranchAndBound, ProvenBoundsHoldForEveryWholePoint) {
  std::mt19937 rng(7);
  for (int i = 0; i < 4000; ++i) {
    const Drawn d = drawProgram(rng);
    const Relaxation r = solveRelaxation(d.program);
    ASSERT_NE(r.status, RelaxationStatus::Unsettled);
    if (r.status == RelaxationStatus::Infeasible) {
      EXPECT_TRUE(provenBound(d.program, r.multiplier, false).above(0)) << "draw " << i;
      EXPECT_FALSE(d.least.has_value()) << "draw " << i;
    } else if (d.least) {
      EXPECT_LE(provenBound(d.program, r.multiplier).ceiling(), *d.least) << "draw " << i;
    }
  }
}

// A caller that takes only points with the first column even: the search
// splits round every odd one and still finds the least such point.
TEST(BranchAndBound, SplitsRoundThePointsTheCallerRefuses) {
  LinearProgram p;
  const int x = p.addColumn(0, 9, -1), y = p.addColumn(0, 9, -1);
  p.addRow({{x, 1}, {y, 1}}, LinearProgram::kNone, 12);
  p.addRow({{x, 2}, {y, -1}}, LinearProgram::kNone, 7);
  const std::vector<bool> whole(2, true);
  const PointChecker even = [&](const std::vector<long>& point) {
    PointCheck c;
    const long v = point[static_cast<std::size_t>(x)];
    if (v % 2 == 0) return c;
    c.verdict = PointCheck::Verdict::Split;
    c.branches = {{{{x, 0, v - 1}}, {}}, {{{x, v + 1, 9}}, {}}};
    return c;
  };
  const WholeResult r = searchWhole(
      p, whole, [](const std::vector<double>&) { return std::vector<LinearRow>{}; }, even,
      WholeLimits{}, std::numeric_limits<long>::min());
  ASSERT_EQ(r.outcome, WholeOutcome::Optimal);
  EXPECT_EQ(r.point[static_cast<std::size_t>(x)] % 2, 0);
  // x + y <= 12 and 2x - y <= 7: the best with x even is x = 6, y = 6.
  EXPECT_EQ(r.value, -12);
}

}  // namespace

}  // namespace planning
