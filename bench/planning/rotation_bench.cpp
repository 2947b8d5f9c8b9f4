// Time to order a week's lines into a rotation (the cycle within six work
// days, or the smallest limit, with the weekend-off lines spread), over
// weeks generated as the tests generate them (every size, from a few lines
// to the largest), and for the largest weeks each variant accepts. The
// exchanges' lines are worked out before timing.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "core/pattern_codes.h"
#include "planning/rotation.h"
#include "planning/week_calculator.h"
#include "programs/variants.h"
#include "support/week.h"

namespace {

const Variant& variantOf(int workDays) {
  return workDays == 4 ? rotaplan4Variant() : rotaplan5Variant();
}

std::vector<Count> linesOf(const CalcState& s, const Variant& v) {
  std::vector<Count> lines;
  for (int code : pattern_codes::all(v.engine.offDaysPerRun)) lines.push_back(s.patternCount[code]);
  return lines;
}

void BM_RotationGeneratedWeeks(benchmark::State& state) {
  const Variant& v = variantOf(static_cast<int>(state.range(0)));
  WeekCalculator calc(v.engine);
  std::mt19937 rng(20261222u);
  std::vector<std::vector<Count>> weeks;
  long lines = 0;
  for (int i = 0; i < 2000; ++i) {
    const CalcState& s = calc.calculate(generatedWeek(rng, v.engine.weeklyLimit));
    weeks.push_back(linesOf(s, v));
    lines += s.runCount;
  }
  for (auto _ : state) {
    for (const std::vector<Count>& week : weeks) {
      benchmark::DoNotOptimize(rotate(v.engine.offDaysPerRun, week, 6));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(weeks.size()));
  state.counters["lines/week"] = static_cast<double>(lines) / static_cast<double>(weeks.size());
  state.counters["us/week"] = benchmark::Counter(
      static_cast<double>(weeks.size()) * 1e-6,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The largest week each variant accepts: every day at its share of the
// weekly limit (5461 lines of 4-day weeks, 8191 of 5-day weeks).
void BM_RotationLargestWeek(benchmark::State& state) {
  const Variant& v = variantOf(static_cast<int>(state.range(0)));
  WeekCalculator calc(v.engine);
  const CalcState& s = calc.calculate(uniformWeek(v.engine.weeklyLimit / 7));
  const std::vector<Count> lines = linesOf(s, v);
  for (auto _ : state) benchmark::DoNotOptimize(rotate(v.engine.offDaysPerRun, lines, 6));
  state.counters["lines"] = s.runCount;
}

BENCHMARK(BM_RotationGeneratedWeeks)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotationLargestWeek)->Arg(4)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace
