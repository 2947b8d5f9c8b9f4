// Benchmark of the two engines' calculate on chosen weeks.
//
// Every iteration starts from the same input: one WeekRunner per case keeps a
// state with the built-in tables loaded, and each iteration re-sets only what
// calculate reads and writes (see WeekRunner::reset for how). The benchmarks
// per variant and week are:
//   reset      the reset alone, the baseline to subtract from calculate;
//   calculate  reset + the whole engine (sizing, layout, exchange, splits);
//   exchange   the exchange sweeps alone: the pattern counts after the layout
//              are put back (valid codes only) and the sweeps run again (the
//              engine visits only the rows that can trade and jumps over
//              repeating periods of sweeps);
//   exchange_planned  the same with the exchange rows read once, as the
//              week calculator of the batch program reads them: the sweeps
//              without the planning;
//   plain      the same sweeps by the plain sweep loop of the tests
//              (tests/engine/plain_exchange.h), every row of every sweep;
//   row_loop   a bare loop over the rows for as many sweeps, reading the two
//              counts of each row and testing them, with no trade: what a
//              sweep loop costs before it trades anything.
//   drawn_plain, drawn_engine  sizing, layout and the exchange over 100,000
//              drawn weeks (every day 0..weeklyLimit/7, or 0..400) by the
//              plain loop or the engine; per week, the bare loop that the
//              batch program's cost is set against.
// Counters: sweeps of the week, row_tests (sweeps × rows of the table) per
// second, and the time per row test (the inverse).
//
// The heaviest weeks were found by find_heaviest_week (random restarts and hill
// climbing on the sweep count); bench_weeks.h tells how:
//   rotaplan4  0, 5461, 3641, 3640, 1821, 3642, 3641     3642 sweeps
//   rotaplan5  8189, 5460, 5460, 8190, 2730, 5461, 5460  5462 sweeps
// The other weeks: 6 on every day, the largest accepted week of the variant,
// and 15, 3112, 2253, 1431, 1077, 1775, 1461 (418 sweeps in rotaplan4).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/engine/bench_weeks.h"
#include "bench/engine/week_runner.h"
#include "engine/plain_exchange.h"
#include "engine_steps/exchange.h"
#include "engine_steps/steps.h"
#include "programs/variants.h"

namespace {

using engine_bench::BenchWeek;
using engine_bench::WeekRunner;

void setCounters(benchmark::State& st, int sweeps, int rowCount) {
  const double rowTests = static_cast<double>(sweeps) * rowCount;
  st.counters["sweeps"] = sweeps;
  st.counters["row_tests"] =
      benchmark::Counter(rowTests, benchmark::Counter::kIsIterationInvariantRate);
  st.counters["time_per_row_test"] = benchmark::Counter(
      rowTests, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void benchReset(benchmark::State& st, const Variant* variant, BenchWeek week) {
  WeekRunner runner(*variant);
  for (auto _ : st) {
    runner.reset(week.days);
    benchmark::DoNotOptimize(runner.state());
    benchmark::ClobberMemory();
  }
}

void benchCalculate(benchmark::State& st, const Variant* variant, BenchWeek week) {
  WeekRunner runner(*variant);
  for (auto _ : st) {
    runner.reset(week.days);
    runner.calculate();
    benchmark::DoNotOptimize(runner.state());
    benchmark::ClobberMemory();
  }
  setCounters(st, week.sweeps, variant->engine.exchangeRowCount);
}

// Sizes the runner's week and lays out its days off; gives back the counts
// of the valid codes then, from which every timed exchange starts.
std::vector<Count> laidOutCounts(WeekRunner& runner, const Variant& variant) {
  CalcState& s = runner.state();
  engine_steps::sizeRuns(s, variant.engine.workDaysPerRun, variant.engine.offDaysPerRun,
                         variant.engine.extrasOrder);
  engine_steps::layOutDaysOff(s, variant.engine.offDaysPerRun);
  std::vector<Count> laidOut;
  for (int code : runner.validCodes()) laidOut.push_back(s.patternCount[code]);
  return laidOut;
}

// Runs the exchange sweeps of the week with the given sweep function, each time
// from the pattern counts after the layout.
template <int (*exchange)(CalcState&)>
void benchSweeps(benchmark::State& st, const Variant* variant, BenchWeek week) {
  WeekRunner runner(*variant);
  runner.reset(week.days);
  CalcState& s = runner.state();
  const std::vector<Count> laidOut = laidOutCounts(runner, *variant);
  Count* counts = s.patternCount.data();
  int sweeps = 0;
  for (auto _ : st) {
    for (std::size_t i = 0; i < laidOut.size(); ++i) counts[runner.validCodes()[i]] = laidOut[i];
    sweeps = exchange(s);
    benchmark::DoNotOptimize(sweeps);
    benchmark::ClobberMemory();
  }
  if (sweeps != week.sweeps) st.SkipWithError("sweep count differs");
  setCounters(st, week.sweeps, variant->engine.exchangeRowCount);
}

void benchRowLoop(benchmark::State& st, const Variant* variant, BenchWeek week) {
  WeekRunner runner(*variant);
  runner.reset(week.days);
  runner.calculate();
  const CalcState& s = runner.state();
  const int rowCount = variant->engine.exchangeRowCount;
  std::vector<std::uint16_t> rows;
  for (int r = 1; r <= rowCount; ++r) {
    for (int c = 1; c <= 4; ++c) rows.push_back(static_cast<std::uint16_t>(s.exchangeTable[r][c]));
  }
  const Count* counts = s.patternCount.data();
  for (auto _ : st) {
    int ready = 0;
    for (int sweep = 0; sweep < week.sweeps; ++sweep) {
      benchmark::DoNotOptimize(counts);
      for (int r = 0; r < rowCount; ++r) {
        const std::uint16_t* row = &rows[4 * r];
        ready += (counts[row[0]] >= 1) & (counts[row[1]] >= 1);
      }
    }
    benchmark::DoNotOptimize(ready);
  }
  setCounters(st, week.sweeps, rowCount);
}

// Refuses a case whose sweep count or reset disagrees with the engine.
bool checked(const Variant& variant, const BenchWeek& week) {
  WeekRunner runner(variant);
  const int sweeps = runner.sweeps(week.days);
  if (sweeps != week.sweeps) {
    std::fprintf(stderr, "rotaplan%d %s: %d sweeps, written down as %d\n",
                 variant.engine.workDaysPerRun, std::string(week.name).c_str(), sweeps,
                 week.sweeps);
    return false;
  }
  for (int i = 0; i < 2; ++i) {
    if (!engine_bench::matchesFreshState(runner, week.days)) {
      std::fprintf(stderr, "rotaplan%d %s: the reset state calculates differently\n",
                   variant.engine.workDaysPerRun, std::string(week.name).c_str());
      return false;
    }
  }
  return true;
}

int engineExchange(CalcState& s) {
  return engine_steps::exchangePatterns(s);
}

// The sweeps with a plan of the table made once, from the pattern counts
// after the layout.
void benchPlannedSweeps(benchmark::State& st, const Variant* variant, BenchWeek week) {
  WeekRunner runner(*variant);
  runner.reset(week.days);
  CalcState& s = runner.state();
  const std::vector<Count> laidOut = laidOutCounts(runner, *variant);
  const auto plan = std::make_unique<engine_steps::ExchangePlan>();
  engine_steps::planExchange(s, *plan);
  Count* counts = s.patternCount.data();
  int sweeps = 0;
  for (auto _ : st) {
    for (std::size_t i = 0; i < laidOut.size(); ++i) counts[runner.validCodes()[i]] = laidOut[i];
    sweeps = engine_steps::exchangePatterns(s, *plan);
    benchmark::DoNotOptimize(sweeps);
    benchmark::ClobberMemory();
  }
  if (sweeps != week.sweeps) st.SkipWithError("sweep count differs");
  setCounters(st, week.sweeps, variant->engine.exchangeRowCount);
}

int plainSweeps(CalcState& s) {
  return plainExchange(s);
}

// The pattern counts and sweep count of the plain loop against the engine's,
// for the week after its layout.
bool plainAgrees(WeekRunner& runner, const engine_bench::Week& week) {
  const int sweeps = runner.sweeps(week);
  const CalcState engine = runner.state();
  runner.reset(week);
  CalcState& s = runner.state();
  const Variant& v = runner.variant();
  engine_steps::sizeRuns(s, v.engine.workDaysPerRun, v.engine.offDaysPerRun, v.engine.extrasOrder);
  engine_steps::layOutDaysOff(s, v.engine.offDaysPerRun);
  if (plainExchange(s) != sweeps) return false;
  for (int code : runner.validCodes()) {
    if (s.patternCount[code] != engine.patternCount[code]) return false;
  }
  return true;
}

// The plain loop against the engine on the benchmarked weeks.
bool plainChecked(const Variant& variant, const std::vector<BenchWeek>& weeks) {
  WeekRunner runner(variant);
  for (const BenchWeek& week : weeks) {
    if (!plainAgrees(runner, week.days)) {
      std::fprintf(stderr, "rotaplan%d %s: the plain sweep loop differs from the engine\n",
                   variant.engine.workDaysPerRun, std::string(week.name).c_str());
      return false;
    }
  }
  return true;
}

// Many weeks of one kind, drawn as the batch benchmark draws its files: every
// day 0..top.
std::vector<engine_bench::Week> drawnWeeks(const Variant& variant, int top) {
  std::mt19937 rng(20261222u + variant.engine.workDaysPerRun);
  std::uniform_int_distribution<int> day(0, top);
  std::vector<engine_bench::Week> weeks(100000);
  for (auto& w : weeks) {
    for (auto& n : w) n = day(rng);
  }
  return weeks;
}

// The per-week cost over drawn weeks of the sizing, the layout and the
// exchange: by the plain sweep loop (the bare loop that the batch program is
// measured against) or by the engine's sweeps.
template <bool kPlain>
void benchDrawn(benchmark::State& st, const Variant* variant, int top) {
  const std::vector<engine_bench::Week> weeks = drawnWeeks(*variant, top);
  WeekRunner runner(*variant);
  CalcState& s = runner.state();
  long sweeps = 0;
  for (auto _ : st) {
    for (const auto& week : weeks) {
      runner.reset(week);
      engine_steps::sizeRuns(s, variant->engine.workDaysPerRun, variant->engine.offDaysPerRun,
                             variant->engine.extrasOrder);
      engine_steps::layOutDaysOff(s, variant->engine.offDaysPerRun);
      sweeps += kPlain ? plainExchange(s) : engine_steps::exchangePatterns(s);
    }
    benchmark::DoNotOptimize(sweeps);
  }
  st.SetItemsProcessed(st.iterations() * static_cast<long>(weeks.size()));
}

bool registerVariant(const Variant& variant, const std::vector<BenchWeek>& weeks) {
  const std::string prefix = "rotaplan" + std::to_string(variant.engine.workDaysPerRun) + "/";
  bool ok = plainChecked(variant, weeks);
  for (const BenchWeek& week : weeks) {
    if (!checked(variant, week)) {
      ok = false;
      continue;
    }
    const std::string suffix = prefix + std::string(week.name);
    benchmark::RegisterBenchmark(("reset/" + suffix).c_str(), benchReset, &variant, week);
    benchmark::RegisterBenchmark(("calculate/" + suffix).c_str(), benchCalculate, &variant, week);
    benchmark::RegisterBenchmark(("exchange/" + suffix).c_str(), benchSweeps<engineExchange>,
                                 &variant, week);
    benchmark::RegisterBenchmark(("exchange_planned/" + suffix).c_str(), benchPlannedSweeps,
                                 &variant, week);
    benchmark::RegisterBenchmark(("plain/" + suffix).c_str(), benchSweeps<plainSweeps>, &variant,
                                 week);
    benchmark::RegisterBenchmark(("row_loop/" + suffix).c_str(), benchRowLoop, &variant, week);
  }
  for (const auto& [kind, top] :
       {std::pair{"full_range", variant.engine.weeklyLimit / 7}, std::pair{"depot", 400}}) {
    benchmark::RegisterBenchmark(("drawn_plain/" + prefix + kind).c_str(), benchDrawn<true>,
                                 &variant, top)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("drawn_engine/" + prefix + kind).c_str(), benchDrawn<false>,
                                 &variant, top)
        ->Unit(benchmark::kMillisecond);
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const bool ok = registerVariant(rotaplan4Variant(), engine_bench::weeks4()) &
                  registerVariant(rotaplan5Variant(), engine_bench::weeks5());
  if (!ok) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
