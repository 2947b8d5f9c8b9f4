// Time per call of the best assignment, worked out by exactBestAssignment, by
// bestAssignment (ranked three times) and on the optimal face alone, and by
// the method as first written, and of the fewest split runs alone
// (tests/planning/assignment/exact_best_reference.cpp), on the days-off counts of the weeks
// batch_bench reads: depot-sized (every day 0..400 runs) and the full range (every day
// 0..weeklyLimit/7), both variants.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "planning/assignment/best_assignment.h"
#include "planning/assignment/exact_best.h"
#include "planning/assignment/exact_best_reference.h"
#include "planning/assignment/optimal_face.h"
#include "planning/week/week_calculator.h"
#include "programs/variants.h"

namespace planning {

namespace {

struct Counts {
  std::array<Count, 7> off;
  Count runs;
};

const std::vector<Counts>& countsOf(int workDays, bool fullRange) {
  static std::vector<Counts> cache[2][2];
  std::vector<Counts>& counts = cache[workDays == 4][fullRange];
  if (!counts.empty()) return counts;
  const Variant& v = workDays == 4 ? rotaplan4Variant() : rotaplan5Variant();
  WeekCalculator calc(v.engine);
  std::mt19937 rng(20261222u + workDays);
  std::uniform_int_distribution<int> day(0, fullRange ? v.engine.weeklyLimit / 7 : 400);
  while (counts.size() < 20000) {
    Week w{};
    Count total = 0;
    for (Count& c : w) total += c = day(rng);
    if (total > v.engine.weeklyLimit) continue;
    const CalcState& s = calc.calculate(w);
    Counts c{};
    for (int d = 1; d <= 7; ++d) c.off[d - 1] = s.offByDay[d];
    c.runs = s.runCount;
    counts.push_back(c);
  }
  return counts;
}

template <bool (*method)(int, const std::array<Count, 7>&, Count, BestAssignment&)>
void perCall(benchmark::State& state) {
  const int workDays = static_cast<int>(state.range(0));
  const bool fullRange = state.range(1) != 0;
  const int offDays = 7 - workDays == 3 ? 3 : 2;
  const std::vector<Counts>& counts = countsOf(workDays, fullRange);
  std::size_t i = 0;
  for (auto _ : state) {
    const Counts& c = counts[i];
    i = i + 1 == counts.size() ? 0 : i + 1;
    BestAssignment best;
    benchmark::DoNotOptimize(method(offDays, c.off, c.runs, best));
    benchmark::DoNotOptimize(best);
  }
  state.SetLabel(std::to_string(workDays) + "-day, " + (fullRange ? "full range" : "depot-sized"));
}

void BM_Exact(benchmark::State& state) {
  perCall<exactBestAssignment>(state);
}
void BM_Reference(benchmark::State& state) {
  perCall<referenceBestAssignment>(state);
}

// The fewest split runs alone, as the search of the nearest weeks asks.
bool splitRunsOnly(int offDays, const std::array<Count, 7>& off, Count runs, BestAssignment& best) {
  return exactFewestSplitRuns(offDays, off, runs, best.splitRuns);
}
void BM_FewestSplitRuns(benchmark::State& state) {
  perCall<splitRunsOnly>(state);
}

// The best assignment as --best gives it (ranked three times), and its
// settling on the optimal face alone.
bool givenBest(int offDays, const std::array<Count, 7>& off, Count, BestAssignment& best) {
  best = bestAssignment(offDays, off);
  return true;
}
void BM_BestAssignment(benchmark::State& state) {
  perCall<givenBest>(state);
}
bool onTheFace(int offDays, const std::array<Count, 7>& off, Count, BestAssignment& best) {
  face::RightHandSide b{};
  std::copy(off.begin(), off.end(), b.begin());
  const auto s = face::settle(ranked::rankedProgram(offDays, ranked::ProgramKind::Best), b);
  if (s) best.patternCount = s->count;
  return s.has_value();
}
void BM_OptimalFace(benchmark::State& state) {
  perCall<onTheFace>(state);
}

BENCHMARK(BM_Exact)->ArgsProduct({{4, 5}, {0, 1}});
BENCHMARK(BM_BestAssignment)->ArgsProduct({{4, 5}, {0, 1}});
BENCHMARK(BM_OptimalFace)->ArgsProduct({{4, 5}, {0, 1}});
BENCHMARK(BM_FewestSplitRuns)->ArgsProduct({{4, 5}, {0, 1}});
BENCHMARK(BM_Reference)->ArgsProduct({{4, 5}, {0, 1}});

}  // namespace

}  // namespace planning
