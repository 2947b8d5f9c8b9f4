// The method on the optimal face against CBC: on right-hand sides of each
// ranked program drawn from weeks of every kind, what it settles meets the
// rows and has every rank at CBC's least value, and it settles nearly all of
// them; each known dual solution bounds its rank from below wherever CBC
// solves the program.
#include "planning/assignment/optimal_face.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "planning/assignment/cover.h"
#include "planning/assignment/known_duals.h"
#include "planning/assignment/pattern_program.h"
#include "planning/assignment/rules_oracle.h"
#include "planning/week/week_calculator.h"
#include "support/plan_fixture.h"

namespace planning {

namespace {

using ranked::ProgramKind;
using ranked::RankedProgram;
using ranked::Sense;

#ifdef ROTAPLAN_SANITIZED_BUILD
constexpr int kDraws = 20;
#else
constexpr int kDraws = 160;
#endif

struct Drawn {
  face::RightHandSide b{};
  std::string where;
};

// A right-hand side of the program from a drawn week: the days off the
// engine leaves for the best assignment; the caps, the fewest covering runs
// and the weekend-off runs a drawn rule asks for the cover.
std::optional<Drawn> draw(int offDays, ProgramKind kind, std::mt19937& rng, int i) {
  const Variant& v = variantOf(offDays == 3 ? 4 : 5);
  Week w = generatedWeek(rng, v.engine.weeklyLimit);
  if (i % 4 == 1) {
    for (Count& c : w) c = static_cast<Count>(rng() % 41);
  }
  Drawn d;
  d.where = testing::PrintToString(w);
  if (kind == ProgramKind::Best) {
    WeekCalculator calc(v.engine);
    const std::array<Count, 7> off = offByDayOf(calc.calculate(w));
    for (int day = 0; day < 7; ++day)
      d.b[static_cast<std::size_t>(day)] = off[static_cast<std::size_t>(day)];
    return d;
  }
  const int weeks = 1 + static_cast<int>(rng() % 6);
  const WeekendRule rule =
      kind == ProgramKind::Cover
          ? WeekendRule{}
          : WeekendRule{1 + static_cast<int>(rng() % static_cast<unsigned>(weeks)), weeks};
  const Cover c = fullCover(offDays, w, rule);
  if (!c.exists || c.runCount == 0 || (rule.given() && c.weekendsNeeded == 0)) return std::nullopt;
  for (int day = 0; day < 7; ++day)
    d.b[static_cast<std::size_t>(day)] = c.runCount - w[static_cast<std::size_t>(day)];
  d.b[ranked::kRunsRow] = c.runCount;
  d.b[ranked::kWeekendRow] = c.weekendsNeeded;
  d.where += " rule " + std::to_string(rule.weekends) + "/" + std::to_string(rule.weeks);
  return d;
}

struct Case {
  int offDays;
  ProgramKind kind;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.offDays << " days off, program " << static_cast<int>(c.kind);
}

class OptimalFace : public testing::TestWithParam<Case> {};

TEST_P(OptimalFace, SettlesAtTheLeastValuesOfEveryRank) {
  const auto [offDays, kind] = GetParam();
  const RankedProgram& p = ranked::rankedProgram(offDays, kind);
  std::mt19937 rng(7001u + static_cast<unsigned>(offDays * 10) + static_cast<unsigned>(kind));
  int tried = 0, settled = 0;
  for (int i = 0; i < kDraws; ++i) {
    const std::optional<Drawn> d = draw(offDays, kind, rng, i);
    if (!d) continue;
    ++tried;
    const std::optional<face::Settled> s = face::settle(p, d->b);
    if (!s) continue;
    ++settled;
    // The rows met, the ranks those of the counts, the same on a second call.
    for (int r = 0; r < p.rows; ++r) {
      long met = 0;
      for (int j = 0; j < p.patterns; ++j)
        met += p.column[static_cast<std::size_t>(j)][static_cast<std::size_t>(r)] *
               s->count[static_cast<std::size_t>(j)];
      const long want = d->b[static_cast<std::size_t>(r)];
      const Sense sense = p.sense[static_cast<std::size_t>(r)];
      if (sense == Sense::Equal) {
        EXPECT_EQ(met, want) << d->where;
      } else if (sense == Sense::AtMost) {
        EXPECT_LE(met, want) << d->where;
      } else {
        EXPECT_GE(met, want) << d->where;
      }
    }
    for (Count n : s->count) EXPECT_GE(n, 0) << d->where;
    const PatternProgram program = ranked::patternProgramOf(p, d->b);
    EXPECT_EQ(valuesOf(program, s->count)[0], s->value[0]) << d->where;
    const auto least = rules_oracle::leastValues(program);
    ASSERT_TRUE(least.has_value()) << d->where;
    for (int r = 0; r < ranked::kRanks; ++r)
      EXPECT_EQ(s->value[static_cast<std::size_t>(r)], (*least)[static_cast<std::size_t>(r)])
          << d->where << " rank " << r;
    EXPECT_EQ(face::settle(p, d->b)->count, s->count) << d->where;
    if (HasFailure()) return;
  }
  // The known duals are what makes the method fast: a list that no longer
  // fits the programs would leave the weeks to the general method.
  EXPECT_GT(settled, tried * 9 / 10);
}

TEST_P(OptimalFace, EveryKnownDualBoundsItsRank) {
  const auto [offDays, kind] = GetParam();
  const RankedProgram& p = ranked::rankedProgram(offDays, kind);
  std::span<const ranked::KnownDual> duals;
  for (const ranked::ProgramDualList& list : ranked::knownDualLists()) {
    if (list.offDays == offDays && list.kind == kind) duals = list.duals;
  }
  ASSERT_FALSE(duals.empty());
  std::mt19937 rng(7101u + static_cast<unsigned>(offDays * 10) + static_cast<unsigned>(kind));
  for (int i = 0; i < kDraws / 4; ++i) {
    const std::optional<Drawn> d = draw(offDays, kind, rng, i);
    if (!d) continue;
    const auto least = rules_oracle::leastValues(ranked::patternProgramOf(p, d->b));
    ASSERT_TRUE(least.has_value()) << d->where;
    for (const ranked::KnownDual& dual : duals) {
      long v = 0;
      for (int r = 0; r < p.rows; ++r)
        v += long{dual.row[static_cast<std::size_t>(r)]} * d->b[static_cast<std::size_t>(r)];
      for (int q = 0; q < dual.rank; ++q)
        v += long{dual.above[static_cast<std::size_t>(q)]} * (*least)[static_cast<std::size_t>(q)];
      EXPECT_LE(v, long{dual.scale} * (*least)[static_cast<std::size_t>(dual.rank)])
          << d->where << " rank " << dual.rank;
    }
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, OptimalFace,
                         testing::Values(Case{2, ProgramKind::Best}, Case{3, ProgramKind::Best},
                                         Case{2, ProgramKind::Cover}, Case{3, ProgramKind::Cover},
                                         Case{2, ProgramKind::CoverWithWeekends},
                                         Case{3, ProgramKind::CoverWithWeekends}));

// Beyond the largest right-hand side, or the most runs, the method takes it
// settles nothing, and the best assignment is the general method's, as CBC
// has it.
TEST(OptimalFace, LeavesCountsBeyondItsRangeToTheGeneralMethod) {
  struct Beyond {
    int offDays;
    std::array<Count, 7> off;
  };
  for (const Beyond& c : {Beyond{3, {200000, 150000, 100000, 50000, 150000, 200000, 50000}},
                          Beyond{2, {120000, 120000, 120000, 120000, 120000, 120000, 120000}}}) {
    const std::string where = testing::PrintToString(c.off);
    face::RightHandSide b{};
    std::copy(c.off.begin(), c.off.end(), b.begin());
    EXPECT_FALSE(face::settle(ranked::rankedProgram(c.offDays, ProgramKind::Best), b).has_value())
        << where;
    const BestAssignment best = bestAssignment(c.offDays, c.off);
    const rules_oracle::Rank want = rules_oracle::best(c.offDays, c.off);
    EXPECT_EQ(best.splitRuns, want.split) << where;
    EXPECT_EQ(best.splitCount2, want.second) << where;
    EXPECT_EQ(weekendsOffOf(c.offDays, best.patternCount), want.weekends) << where;
  }
}

}  // namespace

}  // namespace planning
