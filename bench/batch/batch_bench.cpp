// Weeks per second of the batch run over generated files, output to
// /dev/null, on one thread. Two kinds of week: depot-sized (every day 0..400
// runs) and the full range (every day 0..weeklyLimit/7). Without --best the
// files hold one million weeks; with --best twenty thousand, the size that
// branch and bound (a few tens of microseconds a week) could take in a
// benchmark run, kept so that runs before and after compare.
//
// The planner's options beside the plain run of the same weeks: --compare
// (both variants) and the roster lines against plain csv, in csv and json;
// --explain (the nearest weeks within 3) on a thousand weeks, whose time per
// week is the figure to read.
//
// The roster board and the calendars: html on depot-sized and full-range
// weeks, beside csv of the same weeks; html and ics of the rotation on
// roster-sized weeks (every day 0..40 runs, cycles of some 35 lines: the
// calendars grow with the square of the cycle, a calendar per position with
// an event per line), beside the rotation's csv of the same weeks.
//
// A depot week of 60 lines (BM_DepotWeek60): a thousand weeks of exactly
// 60 full-week runs each, their rotation with --start and the names of 60
// operators, as the board, the calendars (one stream; a file per position
// in a folder, on two hundred weeks) and the dated roster (one week, and one
// turn of the cycle: 60 weeks); us_per_week is the figure to read.
//
// BM_BestBesidePlain runs the same twenty thousand weeks plain and with
// --best in turn, several rounds, and reports the least time per week of
// each and their ratio: the cost of --best measured side by side, so that
// the load of the machine falls on both alike. BM_CoverBesidePlain does the
// same for --cover (the full cover, a pattern program a week).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "batch/formats/calendar_date.h"
#include "batch/formats/format_table.h"
#include "batch/run/batch_run.h"
#include "programs/variants.h"

namespace batch {
namespace {

constexpr long kWeeks = 1000000;
constexpr long kBestWeeks = 20000;
constexpr long kPlannerWeeks = 200000;
constexpr long kExplainWeeks = 1000;
constexpr long kBoardWeeks = 5000;
constexpr long kCalendarWeeks = 2000;

// The kinds of week: range(1) of a benchmark.
enum WeekKind : int { kDepot = 0, kFullRange = 1, kRoster = 2 };

// Writes the file once per kind and gives back its path.
std::string weekFile(int workDays, int kind, long weeks) {
  static constexpr const char* kNames[] = {"_depot_", "_full_", "_roster_"};
  const std::string path = "/tmp/rotaplan_bench_" + std::to_string(workDays) + kNames[kind] +
                           std::to_string(weeks) + ".txt";
  if (::access(path.c_str(), R_OK) == 0) return path;
  const Count limit = (workDays == 4 ? rotaplan4Variant() : rotaplan5Variant()).engine.weeklyLimit;
  std::mt19937 rng(20261222u + static_cast<unsigned>(workDays));
  std::uniform_int_distribution<int> day(0, kind == kFullRange ? limit / 7
                                            : kind == kRoster  ? 40
                                                               : 400);
  std::string text;
  for (long i = 0; i < weeks; ++i) {
    for (int d = 0; d < 7; ++d) text += std::to_string(day(rng)) + (d < 6 ? "," : "\n");
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  return path;
}

void runWeeks(benchmark::State& state, Options options, long weeks) {
  const int workDays = static_cast<int>(state.range(0));
  const int kind = static_cast<int>(state.range(1));
  options.asked.workDaysPerRun = workDays;
  options.running.files = {weekFile(workDays, kind, weeks)};
  const int sink = ::open("/dev/null", O_WRONLY);
  for (auto _ : state)
    benchmark::DoNotOptimize(runBatch(options, {rotaplan4Variant(), rotaplan5Variant()}, sink));
  ::close(sink);
  state.SetItemsProcessed(state.iterations() * weeks);
  static constexpr const char* kLabels[] = {"depot-sized", "full range", "roster-sized"};
  state.SetLabel(std::to_string(workDays) + "-day, " + kLabels[kind]);
}

void batchCsv(benchmark::State& state, bool best) {
  Options options;
  options.writing.format = formatNamed("csv");
  options.asked.best = best;
  runWeeks(state, options, best ? kBestWeeks : kWeeks);
}

// The planner's runs, each on the same kPlannerWeeks weeks.
void planner(benchmark::State& state, std::string_view format, bool compare) {
  Options options;
  options.writing.format = formatNamed(format);
  options.asked.compare = compare;
  runWeeks(state, options, kPlannerWeeks);
}

void BM_PlainCsv(benchmark::State& state) {
  planner(state, "csv", false);
}
void BM_PlainReport(benchmark::State& state) {
  planner(state, "report", false);
}
void BM_CompareReport(benchmark::State& state) {
  planner(state, "report", true);
}
void BM_PlainJson(benchmark::State& state) {
  planner(state, "json", false);
}
void BM_CompareCsv(benchmark::State& state) {
  planner(state, "csv", true);
}
void BM_CompareJson(benchmark::State& state) {
  planner(state, "json", true);
}
void BM_Lines(benchmark::State& state) {
  planner(state, "lines", false);
}
void BM_LinesJson(benchmark::State& state) {
  planner(state, "lines-json", false);
}

void BM_Explain(benchmark::State& state) {
  Options options;
  options.writing.format = formatNamed("csv");
  options.asked.explain = true;
  options.asked.best = true;
  runWeeks(state, options, kExplainWeeks);
}

// The roster board and the calendars.
void board(benchmark::State& state, std::string_view format, bool rotation, long weeks) {
  Options options;
  options.writing.format = formatNamed(format);
  options.asked.rotation = rotation;
  if (format == "ics") options.writing.start = parseIsoDate("2027-01-04");
  runWeeks(state, options, weeks);
}
void BM_BoardCsv(benchmark::State& state) {
  board(state, "csv", false, kBoardWeeks);
}
void BM_Html(benchmark::State& state) {
  board(state, "html", false, kBoardWeeks);
}
void BM_RotationCsv(benchmark::State& state) {
  board(state, "csv", true, kCalendarWeeks);
}
void BM_RotationHtml(benchmark::State& state) {
  board(state, "html", true, kCalendarWeeks);
}
void BM_Ics(benchmark::State& state) {
  board(state, "ics", true, kCalendarWeeks);
}

// Seconds of one batch run of the file, output to /dev/null.
double secondsOf(const Options& options) {
  const int sink = ::open("/dev/null", O_WRONLY);
  const auto start = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(runBatch(options, {rotaplan4Variant(), rotaplan5Variant()}, sink));
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  ::close(sink);
  return took.count();
}

// Depot weeks of exactly 60 full-week runs: the days add up to 60 runs a
// week of the variant, none above 60, so that no day has extras.
std::string depotWeek60File(int workDays, long weeks) {
  const std::string path = "/tmp/rotaplan_bench_" + std::to_string(workDays) + "_sixty_" +
                           std::to_string(weeks) + ".txt";
  if (::access(path.c_str(), R_OK) == 0) return path;
  std::mt19937 rng(20270104u + static_cast<unsigned>(workDays));
  std::string text;
  for (long i = 0; i < weeks; ++i) {
    int days[7] = {60, 60, 60, 60, 60, 60, 60};
    for (int off = 60 * (7 - workDays); off > 0;) {  // the runs' days off, spread at random
      const auto d = static_cast<std::size_t>(rng() % 7);
      if (days[d] > 0) {
        --days[d];
        --off;
      }
    }
    text += "Depot " + std::to_string(i) + ":";
    for (int d = 0; d < 7; ++d) text += " " + std::to_string(days[d]);
    text += '\n';
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  return path;
}

enum Sixty : int { kBoard60 = 0, kStream60, kFiles60, kDatesWeek60, kDatesTurn60 };

void BM_DepotWeek60(benchmark::State& state) {
  const int workDays = static_cast<int>(state.range(0));
  const auto what = static_cast<Sixty>(state.range(1));
  static constexpr const char* kFormats[] = {"html", "ics", "ics", "dates", "dates"};
  static constexpr const char* kLabels[] = {"board", "calendar stream", "calendar files",
                                            "dated roster, 1 week", "dated roster, 60 weeks"};
  const long weeks = what == kFiles60 ? 200 : 1000;
  Options options;
  options.writing.format = formatNamed(kFormats[what]);
  options.asked.workDaysPerRun = workDays;
  options.asked.rotation = true;
  options.writing.start = parseIsoDate("2027-01-04");
  options.writing.operators.given = true;
  for (int i = 1; i <= 60; ++i) {
    options.writing.operators.unlabelled.push_back("Operator " + std::to_string(i));
  }
  if (what == kDatesWeek60) options.writing.weeks = 1;
  const std::string folder = "/tmp/rotaplan_bench_calendars";
  if (what == kFiles60) {
    std::filesystem::create_directories(folder);
    options.writing.calendarFolder = folder;
  }
  options.running.files = {depotWeek60File(workDays, weeks)};
  double least = 1e9;
  for (auto _ : state) least = std::min(least, secondsOf(options));
  if (what == kFiles60) std::filesystem::remove_all(folder);
  state.counters["us_per_week"] = least * 1e6 / static_cast<double>(weeks);
  state.SetLabel(std::to_string(workDays) + "-day, " + kLabels[what]);
}

void BM_Csv(benchmark::State& state) {
  batchCsv(state, false);
}
void BM_CsvBest(benchmark::State& state) {
  batchCsv(state, true);
}

constexpr int kSideBySideRounds = 15;

// The plain csv run and one asking more of the planner (`asked` sets it on
// the plain options), in turn, on the same weeks.
void besidePlain(benchmark::State& state, void (*asked)(Options&), const char* counter) {
  const int workDays = static_cast<int>(state.range(0));
  const bool fullRange = state.range(1) != 0;
  Options plain;
  plain.writing.format = formatNamed("csv");
  plain.asked.workDaysPerRun = workDays;
  plain.running.files = {weekFile(workDays, fullRange, kBestWeeks)};
  Options more = plain;
  asked(more);
  double plainLeast = 1e9, moreLeast = 1e9;
  for (auto _ : state) {
    for (int round = 0; round < kSideBySideRounds; ++round) {
      plainLeast = std::min(plainLeast, secondsOf(plain));
      moreLeast = std::min(moreLeast, secondsOf(more));
    }
  }
  const double perWeek = 1e6 / static_cast<double>(kBestWeeks);
  state.counters["plain_us"] = plainLeast * perWeek;
  state.counters[counter] = moreLeast * perWeek;
  state.counters["ratio"] = moreLeast / plainLeast;
  state.SetLabel(std::to_string(workDays) + "-day, " + (fullRange ? "full range" : "depot-sized"));
}

void BM_BestBesidePlain(benchmark::State& state) {
  besidePlain(
      state, [](Options& o) { o.asked.best = true; }, "best_us");
}

void BM_CoverBesidePlain(benchmark::State& state) {
  besidePlain(
      state, [](Options& o) { o.asked.cover = true; }, "cover_us");
}

BENCHMARK(BM_BestBesidePlain)
    ->ArgsProduct({{4, 5}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_CoverBesidePlain)
    ->ArgsProduct({{4, 5}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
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
BENCHMARK(BM_PlainCsv)->ArgsProduct({{4, 5}, {0, 1}})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReport)
    ->ArgsProduct({{4, 5}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareReport)
    ->ArgsProduct({{4}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainJson)
    ->ArgsProduct({{4, 5}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareCsv)->ArgsProduct({{4}, {0, 1}})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareJson)->ArgsProduct({{4}, {0, 1}})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lines)->ArgsProduct({{4, 5}, {0, 1}})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinesJson)
    ->ArgsProduct({{4, 5}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardCsv)
    ->ArgsProduct({{4, 5}, {kDepot, kFullRange}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Html)
    ->ArgsProduct({{4, 5}, {kDepot, kFullRange}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotationCsv)
    ->ArgsProduct({{4, 5}, {kRoster, kDepot}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotationHtml)
    ->ArgsProduct({{4, 5}, {kRoster, kDepot}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ics)->ArgsProduct({{4, 5}, {kRoster}})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Explain)->ArgsProduct({{4, 5}, {0, 1}})->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_DepotWeek60)
    ->ArgsProduct({{4, 5}, {kBoard60, kStream60, kFiles60, kDatesWeek60, kDatesTurn60}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace batch
