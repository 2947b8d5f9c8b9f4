// The faces of one point: the inverse of a set of pattern columns against
// facts of small cases (dependent sets refused, an odd cycle of two-day
// patterns invertible with determinant 2), and the list against fresh weeks:
// the sets the bounds keep that are independent are nearly all listed, and
// each one's inverse solves the week's rows.
#include "planning/assignment/one_point_faces.h"

#include <gtest/gtest.h>

#include <random>

#include "planning/assignment/optimal_face.h"
#include "planning/week/week_calculator.h"
#include "support/plan_fixture.h"

namespace planning::ranked {

namespace {

// The set of the given pattern codes as columns of the program.
std::uint64_t columnsOf(int offDays, std::initializer_list<int> codes) {
  const auto all = pattern_codes::all(offDays);
  std::uint64_t set = 0;
  for (int code : codes) {
    for (std::size_t j = 0; j < all.size(); ++j) {
      if (all[j] == code) set |= std::uint64_t{1} << j;
    }
  }
  return set;
}

TEST(OnePointFaces, InvertsIndependentSetsAndRefusesTheOthers) {
  const RankedProgram& two = rankedProgram(2, ProgramKind::Best);
  const RankedProgram& three = rankedProgram(3, ProgramKind::Best);
  struct Case {
    const RankedProgram& p;
    std::uint64_t columns;
    bool independent;
    int determinantSize;  // |d| of R M = d I when independent
  };
  const Case cases[] = {
      {two, columnsOf(2, {12, 23, 13}), true, 2},                       // an odd cycle
      {two, columnsOf(2, {12, 23, 34, 14}), false, 0},                  // an even one
      {two, columnsOf(2, {12, 23, 34, 45, 56, 67}), true, 1},           // a path
      {two, columnsOf(2, {12, 13, 14, 15, 16, 17, 23, 24}), false, 0},  // more than seven
      {three, columnsOf(3, {123, 456, 127, 345}), true, 1},
      {three, columnsOf(3, {123, 456, 126, 345}), false, 0},  // 123 + 456 = 126 + 345
      {three, 0, true, 1},
  };
  for (const Case& c : cases) {
    OnePointFace f;
    const bool found = onePointFaceOf(c.p, c.columns, f);
    EXPECT_EQ(found, c.independent) << std::hex << c.columns;
    if (found) {
      EXPECT_EQ(std::abs(int{f.determinant}), c.determinantSize) << std::hex << c.columns;
    }
  }
}

TEST(OnePointFaces, TheListHoldsTheFacesOfFreshWeeksAndSolvesThem) {
  for (const int offDays : {2, 3}) {
    const RankedProgram& p = rankedProgram(offDays, ProgramKind::Best);
    const Variant& v = variantOf(offDays == 3 ? 4 : 5);
    WeekCalculator calc(v.engine);
    std::mt19937 rng(4242u + static_cast<unsigned>(offDays));
    int independent = 0, listed = 0;
    for (int i = 0; i < 400; ++i) {
      Week w{};
      for (Count& c : w)
        c = static_cast<Count>(rng() % static_cast<unsigned>(v.engine.weeklyLimit / 7 + 1));
      const CalcState& s = calc.calculate(w);
      RightHandSide b{};
      for (int d = 0; d < kDays; ++d) b[static_cast<std::size_t>(d)] = s.offByDay[d + 1];
      const std::optional<std::uint64_t> kept = face::columnsKept(p, b);
      ASSERT_TRUE(kept.has_value());
      OnePointFace mine;
      if (!onePointFaceOf(p, *kept, mine)) continue;
      ++independent;
      const OnePointFace* f = onePointFace(offDays, *kept);
      if (f == nullptr) continue;
      ++listed;
      // The settled assignment is the face's point: R b / d on the face's rows.
      const std::optional<face::Settled> settled = face::settle(p, b);
      ASSERT_TRUE(settled.has_value()) << testing::PrintToString(w);
      for (int c = 0; c < f->count; ++c) {
        long sum = 0;
        for (int r = 0; r < f->count; ++r)
          sum += long{f->adjugate[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)]} *
                 b[static_cast<std::size_t>(f->row[static_cast<std::size_t>(r)])];
        EXPECT_EQ(
            sum,
            long{f->determinant} *
                settled->count[static_cast<std::size_t>(f->column[static_cast<std::size_t>(c)])])
            << testing::PrintToString(w);
      }
    }
    EXPECT_GT(independent, 400 / 5) << offDays;
    EXPECT_GT(listed, independent * 9 / 10) << offDays;
  }
}

}  // namespace

}  // namespace planning::ranked
