// Weeks per second of the batch run over generated files, csv output to
// /dev/null, on one thread. Two kinds of week: depot-sized (every day 0..400
// runs) and the full range (every day 0..weeklyLimit/7). Without --best the
// files hold one million weeks; with --best twenty thousand, the size that
// branch and bound (a few tens of microseconds a week) could take in a
// benchmark run, kept so that runs before and after compare.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>

#include "batch/batch_run.h"
#include "engine4/variant.h"
#include "engine5/variant.h"

namespace {

constexpr long kWeeks = 1000000;
constexpr long kBestWeeks = 20000;

// Writes the file once per kind and gives back its path.
std::string weekFile(int workDays, bool fullRange, long weeks) {
  const std::string path = "/tmp/rotaplan_bench_" + std::to_string(workDays) +
                           (fullRange ? "_full_" : "_depot_") + std::to_string(weeks) + ".txt";
  if (::access(path.c_str(), R_OK) == 0) return path;
  const Count limit = (workDays == 4 ? rotaplan4Variant() : rotaplan5Variant()).weeklyLimit;
  std::mt19937 rng(20261222u + workDays);
  std::uniform_int_distribution<int> day(0, fullRange ? limit / 7 : 400);
  std::string text;
  for (long i = 0; i < weeks; ++i) {
    for (int d = 0; d < 7; ++d) text += std::to_string(day(rng)) + (d < 6 ? "," : "\n");
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  return path;
}

void batchCsv(benchmark::State& state, bool best) {
  const int workDays = static_cast<int>(state.range(0));
  const bool fullRange = state.range(1) != 0;
  const long weeks = best ? kBestWeeks : kWeeks;
  Options options;
  options.workDaysPerRun = workDays;
  options.format = OutputFormat::Csv;
  options.best = best;
  options.files = {weekFile(workDays, fullRange, weeks)};
  const int sink = ::open("/dev/null", O_WRONLY);
  for (auto _ : state) benchmark::DoNotOptimize(runBatch(options, sink));
  ::close(sink);
  state.SetItemsProcessed(state.iterations() * weeks);
  state.SetLabel(std::to_string(workDays) + "-day, " + (fullRange ? "full range" : "depot-sized"));
}

void BM_Csv(benchmark::State& state) {
  batchCsv(state, false);
}
void BM_CsvBest(benchmark::State& state) {
  batchCsv(state, true);
}

BENCHMARK(BM_Csv)
    ->ArgsProduct({{4, 5}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_CsvBest)
    ->ArgsProduct({{4, 5}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
