// The pruned search of the nearest weeks against the search as first
// written (nearest_weeks_reference.cpp), answer for answer: every distance
// up to 4 on generated weeks of every shape, up to 9 on a few; and the
// floors it bounds regions with against the fewest split runs.
#include "planning/week/nearest_weeks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "planning/assignment/best_assignment.h"
#include "planning/assignment/days_off_draws.h"
#include "planning/assignment/exact_best.h"
#include "planning/week/nearest_weeks_reference.h"
#include "planning/week/week_calculator.h"
#include "support/plan_fixture.h"
#include "support/same_explanation.h"

namespace planning {

namespace {

#ifdef ROTAPLAN_SANITIZED_BUILD
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// The weeks of the comparison: generated ones of every shape, small ones
// (where days fall to 0 and the run count is low), and weeks at the edges of
// the day range and of the weekly limit.
std::vector<Week> weeksToTry(const Variant& v, unsigned seed, int generated) {
  std::mt19937 rng(seed);
  std::vector<Week> weeks;
  for (int i = 0; i < generated; ++i) weeks.push_back(generatedWeek(rng, v.engine.weeklyLimit));
  std::uniform_int_distribution<Count> small(0, 14);
  for (int i = 0; i < generated / 2; ++i) {
    Week w{};
    for (Count& n : w) n = small(rng);
    if (i % 4 == 0) w[static_cast<std::size_t>(i % 7)] = 0;
    weeks.push_back(w);
  }
  weeks.push_back({9999, 9999, 1849, 0, 0, 0, 0});
  weeks.push_back({0, 9999, 0, 9999, 0, 1, 0});
  weeks.push_back({6, 6, 6, 6, 6, 6, 6});
  weeks.push_back({10, 8, 0, 7, 12, 3, 10});
  return weeks;
}

struct Case {
  int workDays;
  int distances;  // every distance from 1 up to this
  int generated;  // generated weeks (half as many small ones besides)
};

std::string caseName(const testing::TestParamInfo<Case>& info) {
  return std::to_string(info.param.workDays) + "DayWithin" + std::to_string(info.param.distances);
}

class PrunedSearch : public testing::TestWithParam<Case> {};

TEST_P(PrunedSearch, GivesTheAnswerOfTryingEveryWeek) {
  const Case& c = GetParam();
  const Variant& v = variantOf(c.workDays);
  WeekCalculator calc(v.engine);
  NearestWeeks pruned(v.engine);
  NearestWeeksReference reference(v.engine);
  int searched = 0, found = 0;
  for (const Week& week : weeksToTry(v, 41u + static_cast<unsigned>(c.distances + c.workDays),
                                     kSanitized ? c.generated / 4 : c.generated)) {
    const CalcState& s = calc.calculate(week);
    const Count best = bestAssignment(v.engine.offDaysPerRun, offByDayOf(s)).splitRuns;
    const Count split = exchangeSplitRuns(s, v);
    for (int distance = 1; distance <= c.distances; ++distance) {
      const Explanation want = reference.explain(s, split, best, distance);
      expectSameExplanation(pruned.explain(s, split, best, distance), want,
                            testing::PrintToString(week) + " within " + std::to_string(distance));
      if (HasFailure()) return;
      searched += want.searchedDistance > 0;
      found += want.alternativeCount > 0;
    }
  }
  // The weeks exercise the search: most have split runs to search for, and
  // many find fewer nearby.
  EXPECT_GT(searched, c.distances * c.generated / (kSanitized ? 8 : 2));
  EXPECT_GT(found, c.distances * c.generated / (kSanitized ? 16 : 4));
}

INSTANTIATE_TEST_SUITE_P(Distances, PrunedSearch,
                         testing::Values(Case{4, 4, 120}, Case{5, 4, 120}, Case{4, 9, 4},
                                         Case{5, 9, 4}),
                         caseName);

// Every floor lies under the fewest split runs, and the highest meets them
// for nearly every count.
TEST(SplitRunsFloors, LieUnderTheFewestSplitRuns) {
  DaysOffDraws draws(977u);
  const int n = kSanitized ? 3000 : 40000;
  int met = 0;
  for (int i = 0; i < n; ++i) {
    const DaysOff d = draws.next();
    if (d.runs > 16384) continue;
    const Count fewest = fewestSplitRuns(d.offDays, d.off);
    Count highest = 0;
    for (const SplitRunsFloor& f : splitRunsFloors(d.offDays)) {
      Count floor = f.perRun * d.runs;
      for (int day = 0; day < 7; ++day) floor += f.perDay[day] * d.off[day];
      ASSERT_LE(floor, fewest) << testing::PrintToString(d.off);
      highest = std::max(highest, floor);
    }
    met += highest == fewest;
  }
  EXPECT_GT(met, n * 9 / 10);
}

TEST(SplitRunsFloors, WeighEachDayByAtMostOne) {
  for (const int offDays : {2, 3}) {
    EXPECT_FALSE(splitRunsFloors(offDays).empty());
    for (const SplitRunsFloor& f : splitRunsFloors(offDays)) {
      for (int g : f.perDay) {
        EXPECT_GE(g, -1);
        EXPECT_LE(g, 1);
      }
    }
  }
  EXPECT_THROW(splitRunsFloors(4), InternalError);
}

}  // namespace

}  // namespace planning
