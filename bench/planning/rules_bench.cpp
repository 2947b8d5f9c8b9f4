// Time per week of the answers under the labour rules, on generated weeks of
// every size (tests/support/week.h) and on the largest weeks each variant
// accepts, both variants: the plain best assignment (the yardstick), the best
// under the weekend rule (its own plain best included), the trade-off of
// weekend-off runs against split runs, and the full cover with and without
// the rule. The counters say how many weeks the rule asked something of the
// plain best and how many went to the branch and bound, and `slowest_us` is
// the slowest single week of the set (each week timed three times after the
// run, the least of the three kept).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "engine4/engine_facts.h"
#include "engine5/engine_facts.h"
#include "planning/assignment/best_assignment.h"
#include "planning/assignment/cover.h"
#include "planning/assignment/pattern_counts.h"
#include "planning/assignment/weekend_best.h"
#include "planning/week/week_calculator.h"
#include "support/week.h"

namespace planning {

namespace {

struct Sample {
  Week week{};
  std::array<Count, 7> off{};
  Count runs = 0;
  BestAssignment plain;
};

const EngineFacts& factsOf(int workDays) {
  return workDays == 4 ? engine4::facts() : engine5::facts();
}

// kind 0: generated weeks; kind 1: the largest weeks (every day near the
// weekly limit over seven, the total at the limit).
const std::vector<Sample>& samplesOf(int workDays, int kind) {
  static std::vector<Sample> cache[2][2];
  std::vector<Sample>& samples = cache[workDays == 4][kind];
  if (!samples.empty()) return samples;
  const EngineFacts& f = factsOf(workDays);
  WeekCalculator calc(f);
  std::mt19937 rng(20261224u + static_cast<unsigned>(workDays * 10 + kind));
  while (samples.size() < 2000) {
    Week w = generatedWeek(rng, f.weeklyLimit);
    if (kind == 1) {
      const Count each = f.weeklyLimit / 7;
      std::uniform_int_distribution<Count> shift(-each / 4, each / 4);
      Count total = 0;
      for (Count& c : w) total += c = std::min<Count>(kDayRunsMax, each + shift(rng));
      if (total > f.weeklyLimit) continue;
    }
    const CalcState& s = calc.calculate(w);
    Sample smp;
    smp.week = w;
    for (int d = 1; d <= 7; ++d) smp.off[d - 1] = s.offByDay[d];
    smp.runs = s.runCount;
    smp.plain = bestAssignment(f.offDaysPerRun, smp.off);
    samples.push_back(smp);
  }
  return samples;
}

std::string labelOf(int workDays, int kind) {
  return std::to_string(workDays) + "-day, " + (kind == 0 ? "generated" : "largest");
}

template <typename Work>
void perWeek(benchmark::State& state, Work work) {
  const int workDays = static_cast<int>(state.range(0));
  const int kind = static_cast<int>(state.range(1));
  const std::vector<Sample>& samples = samplesOf(workDays, kind);
  const int offDays = factsOf(workDays).offDaysPerRun;
  std::size_t i = 0;
  long asked = 0, byBranchAndBound = 0;
  for (auto _ : state) {
    const Sample& s = samples[i];
    i = i + 1 == samples.size() ? 0 : i + 1;
    work(offDays, s, asked, byBranchAndBound);
  }
  double slowest = 0;
  long unused = 0;
  for (const Sample& s : samples) {
    double least = 1e300;
    for (int k = 0; k < 3; ++k) {
      const auto start = std::chrono::steady_clock::now();
      work(offDays, s, unused, unused);
      least = std::min(
          least, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                     .count());
    }
    slowest = std::max(slowest, least);
  }
  state.counters["slowest_us"] = slowest;
  state.counters["asked"] =
      benchmark::Counter(static_cast<double>(asked), benchmark::Counter::kAvgIterations);
  state.counters["cbc"] =
      benchmark::Counter(static_cast<double>(byBranchAndBound), benchmark::Counter::kAvgIterations);
  state.SetLabel(labelOf(workDays, kind));
}

void BM_PlainBest(benchmark::State& state) {
  perWeek(state, [](int offDays, const Sample& s, long&, long&) {
    benchmark::DoNotOptimize(bestAssignment(offDays, s.off));
  });
}

// range(2)/range(3): weekends in so many weeks.
void BM_WeekendBest(benchmark::State& state) {
  const WeekendRule rule{static_cast<int>(state.range(2)), static_cast<int>(state.range(3))};
  perWeek(state, [&rule](int offDays, const Sample& s, long& asked, long& cbc) {
    const BestAssignment plain = bestAssignment(offDays, s.off);
    const Count need = weekendRunsNeeded(rule, s.runs);
    const WeekendBest b = weekendBest(offDays, s.off, need, plain);
    asked += b.reached && weekendsOffOf(offDays, plain.patternCount) < need;
    cbc += b.byBranchAndBound;
    benchmark::DoNotOptimize(b);
  });
}

void BM_TradeOff(benchmark::State& state) {
  perWeek(state, [](int offDays, const Sample& s, long& asked, long&) {
    const WeekendTradeOff t =
        weekendTradeOff(offDays, s.off, weekendsOffOf(offDays, s.plain.patternCount));
    asked += static_cast<long>(t.corners.size());
    benchmark::DoNotOptimize(t);
  });
}

void BM_Cover(benchmark::State& state) {
  const WeekendRule rule{static_cast<int>(state.range(2)), static_cast<int>(state.range(3))};
  perWeek(state, [&rule](int offDays, const Sample& s, long&, long& cbc) {
    const Cover c = fullCover(offDays, s.week, rule);
    cbc += c.byBranchAndBound;
    benchmark::DoNotOptimize(c);
  });
}

BENCHMARK(BM_PlainBest)->ArgsProduct({{4, 5}, {0, 1}});
BENCHMARK(BM_WeekendBest)
    ->ArgsProduct({{4, 5}, {0, 1}, {1}, {4}})
    ->ArgsProduct({{4, 5}, {0, 1}, {1}, {3}})
    ->ArgsProduct({{4, 5}, {0, 1}, {1}, {2}});
BENCHMARK(BM_TradeOff)->ArgsProduct({{4, 5}, {0, 1}});
BENCHMARK(BM_Cover)
    ->ArgsProduct({{4, 5}, {0, 1}, {0}, {0}})
    ->ArgsProduct({{4, 5}, {0, 1}, {1}, {4}});

}  // namespace

}  // namespace planning
