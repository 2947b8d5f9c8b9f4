// Time to order a week's lines into a rotation, over weeks generated as the
// tests generate them (every size, from a few lines to the largest), and
// for the largest weeks each variant accepts, under rule sets from the
// work-stretch limit alone (the cycle within six work days, or the smallest
// limit, with the weekend-off lines spread) to every block rule with a
// weekend rule. The exchanges' lines are worked out before timing; the
// counters give the share of weeks of each verdict.
#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <vector>

#include "core/pattern_codes.h"
#include "planning/rotation/rotation.h"
#include "planning/week/week_calculator.h"
#include "programs/variants.h"
#include "support/week.h"

namespace planning {

namespace {

const Variant& variantOf(int workDays) {
  return workDays == 4 ? rotaplan4Variant() : rotaplan5Variant();
}

std::vector<Count> linesOf(const CalcState& s, const Variant& v) {
  std::vector<Count> lines;
  for (int code : pattern_codes::all(v.engine.offDaysPerRun)) lines.push_back(s.patternCount[code]);
  return lines;
}

// The rule sets, by number: 0 the work-stretch limit alone.
LabourRules rulesOf(long set) {
  LabourRules rules;
  switch (set) {
    case 1:  // a weekend off in every four weeks
      rules.weekendsOff = {1, 4};
      break;
    case 2:  // days off two at the least, three at the most
      rules.blocks.minDaysOff = 2;
      rules.blocks.maxDaysOff = 3;
      break;
    case 3:  // every block rule and two weekends off in five weeks
      rules.blocks = {3, 6, 2, 4};
      rules.weekendsOff = {2, 5};
      break;
    default:
      break;
  }
  return rules;
}

void countVerdict(std::array<long, 3>& verdicts, const Rotation& r) {
  verdicts[static_cast<std::size_t>(r.verdict)] += 1;
}

void setVerdictCounters(benchmark::State& state, const std::array<long, 3>& verdicts) {
  const double total = static_cast<double>(verdicts[0] + verdicts[1] + verdicts[2]);
  state.counters["feasible"] = static_cast<double>(verdicts[0]) / total;
  state.counters["none"] = static_cast<double>(verdicts[1]) / total;
  state.counters["notFound"] = static_cast<double>(verdicts[2]) / total;
}

void BM_RotationGeneratedWeeks(benchmark::State& state) {
  const Variant& v = variantOf(static_cast<int>(state.range(0)));
  const LabourRules rules = rulesOf(state.range(1));
  WeekCalculator calc(v.engine);
  std::mt19937 rng(20261222u);
  std::vector<std::vector<Count>> weeks;
  long lines = 0;
  for (int i = 0; i < 2000; ++i) {
    const CalcState& s = calc.calculate(generatedWeek(rng, v.engine.weeklyLimit));
    weeks.push_back(linesOf(s, v));
    lines += s.runCount;
  }
  std::array<long, 3> verdicts{};
  for (const std::vector<Count>& week : weeks)
    countVerdict(verdicts, rotate(v.engine.offDaysPerRun, week, rules));
  for (auto _ : state) {
    for (const std::vector<Count>& week : weeks) {
      benchmark::DoNotOptimize(rotate(v.engine.offDaysPerRun, week, rules));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(weeks.size()));
  state.counters["lines/week"] = static_cast<double>(lines) / static_cast<double>(weeks.size());
  state.counters["us/week"] = benchmark::Counter(
      static_cast<double>(weeks.size()) * 1e-6,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  setVerdictCounters(state, verdicts);
}

// The largest week each variant accepts: every day at its share of the
// weekly limit (5461 lines of 4-day weeks, 8191 of 5-day weeks).
void BM_RotationLargestWeek(benchmark::State& state) {
  const Variant& v = variantOf(static_cast<int>(state.range(0)));
  const LabourRules rules = rulesOf(state.range(1));
  WeekCalculator calc(v.engine);
  const CalcState& s = calc.calculate(uniformWeek(v.engine.weeklyLimit / 7));
  const std::vector<Count> lines = linesOf(s, v);
  std::array<long, 3> verdicts{};
  countVerdict(verdicts, rotate(v.engine.offDaysPerRun, lines, rules));
  for (auto _ : state) benchmark::DoNotOptimize(rotate(v.engine.offDaysPerRun, lines, rules));
  state.counters["lines"] = s.runCount;
  setVerdictCounters(state, verdicts);
}

BENCHMARK(BM_RotationGeneratedWeeks)
    ->ArgsProduct({{4, 5}, {0, 1, 2, 3}})
    ->ArgNames({"workDays", "rules"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotationLargestWeek)
    ->ArgsProduct({{4, 5}, {0, 1, 2, 3}})
    ->ArgNames({"workDays", "rules"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace planning
