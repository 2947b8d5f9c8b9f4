// The cost of reading spreadsheets, and the gain of working on every core.
//
// Input forms: the same million depot-sized 4-day weeks written as week
// lines (commas, and blanks) and as spreadsheets (a header and a label
// column apart at ';', CRLF; quoted labels in the first column apart at
// ','), worked into csv. BM_InputForm is the whole run per week, whose
// ratio to the week lines is the figure to read (at most 1.3);
// BM_ReadForm only the reading of the weeks, without the planner.
//
// Jobs: ten million full-range 4-day weeks into csv with --jobs 1 and 8
// in one run, each output hashed as it is written (both pay the same), so
// that `identical` shows that eight threads wrote the same bytes as one.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <thread>

#include "batch/formats/format_table.h"
#include "batch/input/record_reader.h"
#include "batch/input/week_record.h"
#include "batch/run/batch_run.h"
#include "programs/variants.h"

namespace batch {
namespace {

constexpr long kFormWeeks = 1000000;
constexpr long kJobsWeeks = 10000000;

enum Form { kCommas, kBlanks, kHeaderSemicolons, kQuotedLabels };
constexpr const char* kFormNames[] = {"week lines, commas", "week lines, blanks",
                                      "spreadsheet: header, ';', labels, CRLF",
                                      "spreadsheet: quoted labels, ','"};

void writeText(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

// Writes the file once per form and gives back its path.
std::string formFile(Form form) {
  const std::string path = "/tmp/rotaplan_bench_form_" + std::to_string(form) + ".txt";
  if (::access(path.c_str(), R_OK) == 0) return path;
  std::mt19937 rng(20261224u);
  std::uniform_int_distribution<int> day(0, 400);
  std::string text;
  if (form == kHeaderSemicolons) text = "Depot;Mon;Tue;Wed;Thu;Fri;Sat;Sun;Notes\r\n";
  for (long i = 0; i < kFormWeeks; ++i) {
    const std::string label = "Depot " + std::to_string(i % 500);
    const char* separator = form == kHeaderSemicolons ? ";" : form == kBlanks ? " " : ",";
    if (form == kHeaderSemicolons) text += label + ";";
    if (form == kQuotedLabels) text += "\"" + label + ", \"\"north\"\"\",";
    for (int d = 0; d < 7; ++d) text += std::to_string(day(rng)) + (d < 6 ? separator : "");
    text += form == kHeaderSemicolons ? ";\r\n" : "\n";
  }
  writeText(path, text);
  return path;
}

void BM_InputForm(benchmark::State& state) {
  const Form form = static_cast<Form>(state.range(0));
  Options options;
  options.asked.workDaysPerRun = 4;
  options.writing.format = formatNamed("csv");
  options.running.files = {formFile(form)};
  const int sink = ::open("/dev/null", O_WRONLY);
  for (auto _ : state)
    benchmark::DoNotOptimize(runBatch(options, {rotaplan4Variant(), rotaplan5Variant()}, sink));
  ::close(sink);
  state.SetItemsProcessed(state.iterations() * kFormWeeks);
  state.SetLabel(kFormNames[form]);
}

void BM_ReadForm(benchmark::State& state) {
  const Form form = static_cast<Form>(state.range(0));
  const std::string path = formFile(form);
  long weeks = 0;
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    RecordReader reader(fd, std::nullopt);
    RowScratch scratch;
    while (const std::optional<InputRecord> record = reader.next()) {
      const std::optional<LabelledWeek> week = readWeekRecord(record->text, reader.form(), scratch);
      weeks += week.has_value();
      benchmark::DoNotOptimize(week);
    }
    ::close(fd);
  }
  state.SetItemsProcessed(weeks);
  state.SetLabel(kFormNames[form]);
}

std::string jobsFile() {
  const std::string path = "/tmp/rotaplan_bench_jobs_full_10m.txt";
  if (::access(path.c_str(), R_OK) == 0) return path;
  const Count limit = rotaplan4Variant().engine.weeklyLimit;
  std::mt19937 rng(20261225u);
  std::uniform_int_distribution<int> day(0, limit / 7);
  std::string text;
  for (long i = 0; i < kJobsWeeks; ++i) {
    for (int d = 0; d < 7; ++d) text += std::to_string(day(rng)) + (d < 6 ? "," : "\n");
  }
  writeText(path, text);
  return path;
}

// The output of a run read from a pipe and hashed (FNV-1a, a word at a time).
struct HashedRun {
  int status = 0;
  std::uint64_t hash = 14695981039346656037u;
};

HashedRun hashedRun(const Options& options) {
  int pipe[2];
  if (::pipe(pipe) != 0) return {};
  HashedRun run;
  std::string kept;  // the bytes not yet hashed: less than a word
  std::thread reader([&] {
    std::string chunk(1 << 20, '\0');
    for (;;) {
      const ssize_t got = ::read(pipe[0], chunk.data(), chunk.size());
      if (got <= 0) break;
      // A word at a time, whatever the size of each read: the bytes short
      // of a word wait in kept.
      kept.append(chunk.data(), static_cast<std::size_t>(got));
      std::size_t i = 0;
      for (; i + 8 <= kept.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, kept.data() + i, 8);
        run.hash = (run.hash ^ word) * 1099511628211u;
      }
      kept.erase(0, i);
    }
  });
  run.status = runBatch(options, {rotaplan4Variant(), rotaplan5Variant()}, pipe[1]);
  ::close(pipe[1]);
  reader.join();
  for (const char c : kept) run.hash = (run.hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
  ::close(pipe[0]);
  return run;
}

std::uint64_t oneThreadHash = 0;

void BM_Jobs(benchmark::State& state) {
  Options options;
  options.asked.workDaysPerRun = 4;
  options.writing.format = formatNamed("csv");
  options.running.jobs = static_cast<int>(state.range(0));
  options.running.files = {jobsFile()};
  HashedRun run;
  for (auto _ : state) run = hashedRun(options);
  if (options.running.jobs == 1) oneThreadHash = run.hash;
  state.counters["identical"] = oneThreadHash != 0 && run.hash == oneThreadHash ? 1 : 0;
  state.SetItemsProcessed(state.iterations() * kJobsWeeks);
  state.SetLabel("4-day, full range, csv, --jobs " + std::to_string(options.running.jobs));
}

BENCHMARK(BM_InputForm)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadForm)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Jobs)->Arg(1)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace batch
