// Holds the pruned search of the nearest weeks to the search as first
// written (tests/planning/week/nearest_weeks_reference.cpp), answer for answer,
// on generated weeks of every shape and small weeks, both variants, at every
// distance up to a bound. Prints the first differences and how many there
// were; exits 1 when there was any.
//
//   nearest_compare [WEEKS [DISTANCE [SEED]]]   (200 weeks a variant, up to 9, seed 1)
#include <cstdio>
#include <cstdlib>
#include <random>
#include <tuple>

#include "planning/assignment/best_assignment.h"
#include "planning/week/nearest_weeks.h"
#include "planning/week/nearest_weeks_reference.h"
#include "planning/week/week_calculator.h"
#include "support/plan_fixture.h"

namespace planning {

namespace {

bool same(const Explanation& a, const Explanation& b) {
  if (std::tie(a.splitRuns, a.bestSplitRuns, a.searchedDistance, a.distance, a.alternativeCount) !=
      std::tie(b.splitRuns, b.bestSplitRuns, b.searchedDistance, b.distance, b.alternativeCount)) {
    return false;
  }
  for (int i = 0; i < a.alternativeCount; ++i) {
    const NearWeek &x = a.alternatives[i], &y = b.alternatives[i];
    if (std::tie(x.change, x.week, x.runCount, x.totalExtras, x.bestSplitRuns) !=
        std::tie(y.change, y.week, y.runCount, y.totalExtras, y.bestSplitRuns)) {
      return false;
    }
  }
  return true;
}

}  // namespace

// The comparison, run by main below.
int compare(int argc, char** argv) {
  const int weeks = argc > 1 ? std::atoi(argv[1]) : 200;
  const int maxDistance = argc > 2 ? std::atoi(argv[2]) : 9;
  const unsigned seed = argc > 3 ? static_cast<unsigned>(std::atol(argv[3])) : 1u;
  long compared = 0, differing = 0;
  for (const int workDays : {4, 5}) {
    const Variant& v = variantOf(workDays);
    WeekCalculator calc(v.engine);
    NearestWeeks pruned(v.engine);
    NearestWeeksReference reference(v.engine);
    std::mt19937 rng(seed + static_cast<unsigned>(workDays));
    std::uniform_int_distribution<Count> small(0, 14);
    for (int i = 0; i < weeks; ++i) {
      Week week{};
      if (i % 3 == 2) {
        for (Count& n : week) n = small(rng);
      } else {
        week = generatedWeek(rng, v.engine.weeklyLimit);
      }
      const CalcState& s = calc.calculate(week);
      const Count best = bestAssignment(v.engine.offDaysPerRun, offByDayOf(s)).splitRuns;
      for (int distance = 1; distance <= maxDistance; ++distance) {
        ++compared;
        if (same(pruned.explain(s, 0, best, distance), reference.explain(s, 0, best, distance))) {
          continue;
        }
        if (differing++ < 10) {
          std::printf("differs: %d-day, within %d, week", workDays, distance);
          for (Count n : week) std::printf(" %d", n);
          std::printf("\n");
        }
      }
    }
  }
  std::printf("%ld explanations compared; %ld differ\n", compared, differing);
  return differing == 0 ? 0 : 1;
}

}  // namespace planning

int main(int argc, char** argv) {
  return planning::compare(argc, argv);
}
