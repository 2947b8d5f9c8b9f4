// Time per week of the search of the nearest weeks, pruned
// (planning/week/nearest_weeks.cpp) and as first written
// (tests/planning/week/nearest_weeks_reference.cpp), on the same generated weeks
// of every shape (tests/support/week.h), both variants: the mean and the
// longest per week, at a distance of 3 and of 9.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "planning/assignment/best_assignment.h"
#include "planning/week/nearest_weeks.h"
#include "planning/week/nearest_weeks_reference.h"
#include "planning/week/week_calculator.h"
#include "support/plan_fixture.h"

namespace planning {

namespace {

constexpr int kWeeks = 200;

// Gives the same weeks to both searches: the first call for a variant fills its slot from a fixed
// seed, and later calls return it unchanged. Slot 1 holds the 4-day weeks, slot 0 the 5-day ones.
const std::vector<Week>& weeksOf(int workDays) {
  static std::vector<Week> cache[2];
  std::vector<Week>& weeks = cache[workDays == 4];
  if (weeks.empty()) {
    std::mt19937 rng(20261224u + static_cast<unsigned>(workDays));
    for (int i = 0; i < kWeeks; ++i) {
      weeks.push_back(generatedWeek(rng, variantOf(workDays).engine.weeklyLimit));
    }
  }
  return weeks;
}

// Search needs a constructor from the engine facts and an explain() taking the state, 0, the best
// split runs and the distance.
template <class Search>
void perWeek(benchmark::State& state) {
  const int workDays = static_cast<int>(state.range(0));
  const int distance = static_cast<int>(state.range(1));
  const Variant& v = variantOf(workDays);
  WeekCalculator calc(v.engine);
  Search search(v.engine);
  double total = 0, longest = 0;
  long weeks = 0;
  for (auto _ : state) {
    for (const Week& week : weeksOf(workDays)) {
      const CalcState& s = calc.calculate(week);
      // Worked out before the clock starts, so that mean_ms and max_ms count the search alone; the
      // benchmark's own time also holds this and the calculation of the week.
      const Count best = bestAssignment(v.engine.offDaysPerRun, offByDayOf(s)).splitRuns;
      const auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(search.explain(s, 0, best, distance));
      const std::chrono::duration<double, std::milli> took =
          std::chrono::steady_clock::now() - start;
      total += took.count();
      longest = std::max(longest, took.count());
      ++weeks;
    }
  }
  // With the single iteration registered below, this divides by the 200 weeks of one pass.
  state.counters["mean_ms"] = total / static_cast<double>(weeks);
  state.counters["max_ms"] = longest;
  state.SetLabel(std::to_string(workDays) + "-day, within " + std::to_string(distance));
}

void BM_Pruned(benchmark::State& state) {
  perWeek<NearestWeeks>(state);
}
void BM_Reference(benchmark::State& state) {
  perWeek<NearestWeeksReference>(state);
}

// Four runs for each search: 4 or 5 work days as range(0), crossed with distance 3 or 9 as
// range(1).
BENCHMARK(BM_Pruned)->ArgsProduct({{4, 5}, {3, 9}})->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_Reference)->ArgsProduct({{4, 5}, {3, 9}})->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

}  // namespace planning
