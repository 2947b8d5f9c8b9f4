#include "planning/assignment/pattern_program.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "planning/assignment/program_branch_and_bound.h"
#include "planning/assignment/rules_oracle.h"

namespace planning {

namespace {

// A program over the first patterns only: every other pattern held at 0.
PatternProgram programOver(int used) {
  PatternProgram p(3);
  PatternRow& rest = p.addRow(RowSense::Equal, 0);
  for (int j = used; j < p.columns; ++j) rest[static_cast<std::size_t>(j)] = 1;
  return p;
}

long rowValue(const PatternRow& row, const PatternCounts& c) {
  long v = 0;
  for (std::size_t j = 0; j < c.size(); ++j) v += row[j] * c[j];
  return v;
}

// The costs rank one after another: the second only among the least of the
// first. x0 + x1 + x2 >= 4, x0 <= 3; first fewest x1 + x2 (1), then fewest x2.
TEST(PatternProgram, RanksTheCostsOneAfterAnother) {
  PatternProgram p = programOver(3);
  p.addRow(RowSense::AtLeast, 4) = PatternRow{1, 1, 1};
  p.addRow(RowSense::AtMost, 3) = PatternRow{1};
  p.addLevel() = PatternRow{0, 1, 1};
  p.addLevel() = PatternRow{0, 0, 1};
  const std::optional<ProgramSolution> s = solvePatternProgram(p);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->value[0], 1);
  EXPECT_EQ(s->value[1], 0);
  EXPECT_EQ(s->count[0], 3);
  EXPECT_EQ(s->count[1], 1);
  EXPECT_EQ(s->method, ProgramMethod::Relaxation);
}

// 2 x0 + 2 x1 + x2 = 3 with x2 at most 1: the relaxation has x2 = 0 and x0 +
// x1 = 3/2, every vertex of that face fractional, and only the branch and
// bound finds the whole answer, x2 = 1.
TEST(PatternProgram, LeavesAGapToTheBranchAndBound) {
  PatternProgram p = programOver(3);
  const PatternRow& parity = p.addRow(RowSense::Equal, 3) = PatternRow{2, 2, 1};
  p.addRow(RowSense::AtMost, 1) = PatternRow{0, 0, 1};
  p.addLevel() = PatternRow{0, 0, 1};
  const std::optional<ProgramSolution> s = solvePatternProgram(p);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->method, ProgramMethod::BranchAndBound);
  EXPECT_EQ(s->value[0], 1);
  EXPECT_EQ(rowValue(parity, s->count), 3);
}

// 2 x0 + 2 x1 = 3: the relaxation is feasible, nothing whole is.
TEST(PatternProgram, FindsNothingWhereNothingWholeFits) {
  PatternProgram p = programOver(2);
  p.addRow(RowSense::Equal, 3) = PatternRow{2, 2};
  p.addLevel() = PatternRow{1};
  EXPECT_FALSE(solvePatternProgram(p));
  // And nothing at all: x0 + x1 = 1 and x0 + x1 = 2.
  PatternProgram q = programOver(2);
  q.addRow(RowSense::Equal, 1) = PatternRow{1, 1};
  q.addRow(RowSense::Equal, 2) = PatternRow{1, 1};
  q.addLevel() = PatternRow{1};
  EXPECT_FALSE(solvePatternProgram(q));
}

// Started from a known assignment or from nothing, the simplex ends on the
// same least values.
TEST(PatternProgram, StartsWhereItIsTold) {
  PatternProgram p = programOver(4);
  p.addRow(RowSense::Equal, 10) = PatternRow{1, 1, 1, 1};
  p.addRow(RowSense::AtLeast, 3) = PatternRow{0, 1, 0, 1};
  p.addRow(RowSense::AtMost, 4) = PatternRow{1, 0, 1};
  p.addLevel() = PatternRow{0, 0, 1, 1};
  PatternCounts start{};
  start[0] = 2;
  start[1] = 2;
  start[3] = 6;
  const std::optional<ProgramSolution> cold = solvePatternProgram(p);
  const std::optional<ProgramSolution> warm = solvePatternProgram(p, &start);
  ASSERT_TRUE(cold && warm);
  EXPECT_EQ(cold->value[0], 0);
  EXPECT_EQ(warm->value[0], cold->value[0]);
  EXPECT_EQ(rowValue(p.rows[1].coefficient, warm->count), 10);
}

// Drawn programs over a few patterns, many with a fractional relaxation: the
// whole answer of solvePatternProgram and of the branch and bound alone has
// CBC's least values, rank by rank, meets the rows, and is found where CBC
// finds one. Started from a whole assignment, the branch and bound keeps
// to the same values.
TEST(PatternProgram, BranchAndBoundMatchesCbcOnDrawnPrograms) {
  std::mt19937 rng(20270104u);
  const auto draw = [&rng](int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
  };
  int fractional = 0;
  for (int n = 0; n < 400; ++n) {
    const int used = draw(3, 7);
    PatternProgram p = programOver(used);
    PatternRow& all = p.addRow(RowSense::Equal, draw(1, 14));
    for (int j = 0; j < used; ++j) all[static_cast<std::size_t>(j)] = draw(1, 2);
    for (int r = draw(1, 4); r > 0; --r) {
      const auto sense = static_cast<RowSense>(draw(0, 2));
      PatternRow& row = p.addRow(sense, draw(0, 12));
      for (int j = 0; j < used; ++j) row[static_cast<std::size_t>(j)] = draw(0, 3);
    }
    for (int l = draw(1, 3); l > 0; --l) {
      PatternRow& c = p.addLevel();
      for (int j = 0; j < used; ++j) c[static_cast<std::size_t>(j)] = draw(0, 3);
    }
    const std::string where = "program " + std::to_string(n);
    const auto want = rules_oracle::leastValues(p);
    const std::optional<ProgramSolution> solved = solvePatternProgram(p);
    const std::optional<ProgramSolution> searched = branchAndBound(p);
    ASSERT_EQ(solved.has_value(), want.has_value()) << where;
    ASSERT_EQ(searched.has_value(), want.has_value()) << where;
    if (!want) continue;
    fractional += solved->method == ProgramMethod::BranchAndBound;
    for (const ProgramSolution* s : {&*solved, &*searched}) {
      for (int l = 0; l < p.levelCount; ++l) {
        EXPECT_EQ(s->value[static_cast<std::size_t>(l)], (*want)[static_cast<std::size_t>(l)])
            << where << ", cost " << l;
      }
      EXPECT_EQ(s->value, valuesOf(p, s->count)) << where;
      for (int i = 0; i < p.rowCount; ++i) {
        const ProgramRow& r = p.rows[static_cast<std::size_t>(i)];
        const long v = rowValue(r.coefficient, s->count);
        if (r.sense != RowSense::AtLeast) {
          EXPECT_LE(v, r.rhs) << where << ", row " << i;
        }
        if (r.sense != RowSense::AtMost) {
          EXPECT_GE(v, r.rhs) << where << ", row " << i;
        }
      }
      for (Count c : s->count) EXPECT_GE(c, 0) << where;
    }
    const std::optional<ProgramSolution> warm = branchAndBound(p, &searched->count);
    ASSERT_TRUE(warm) << where;
    EXPECT_EQ(warm->value, searched->value) << where;
    if (HasFailure()) return;
  }
  // The draws reach the branch and bound, not the relaxation alone.
  EXPECT_GT(fractional, 20);
}

}  // namespace

}  // namespace planning
