// Searches the accepted weeks of one variant for the most of one measure:
//   sweeps    exchange sweeps of the week (the heaviest weeks for the engine)
//   patterns  pattern codes that hold runs after the exchange
//   extras    days with extras above 0
// by random restarts and hill climbing on the measure, in several threads, for
// a bounded time; or, with --exhaustive K, over every week whose days are all
// 0..K. Prints the best week found and its measure.
//
//   find_heaviest_week --variant 4|5 [--mode sweeps|patterns|extras]
//       [--seconds S] [--threads T] [--seed N] [--start d1,d2,...,d7]
//       [--exhaustive K]
//
// What it found:
//   sweeps    rotaplan4 3642 (0, 5461, 3641, 3640, 1821, 3642, 3641),
//             rotaplan5 5462 (8189, 5460, 5460, 8190, 2730, 5461, 5460); see
//             bench_weeks.h.
//   patterns  at most 8 codes with runs in both variants, in every week with
//             days 0..12 (rotaplan4) or 0..13 (rotaplan5) and in 90 s of
//             climbing in 7 threads; 8 with 1, 6, 6, 4, 5, 4, 6 (rotaplan4) and
//             5, 6, 4, 6, 6, 7, 6 (rotaplan5).
//   extras    at most 3 days (rotaplan4) and 4 days (rotaplan5), the remainder
//             bound: all the sweeps at the final runCount take at most
//             workDaysPerRun - 1 units from the days together, and what they
//             leave over is the remainder, so capped days and remainder days
//             together are at most workDaysPerRun - 1.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/engine/week_runner.h"
#include "programs/variants.h"

namespace {

using engine_bench::Week;
using engine_bench::WeekRunner;
using Clock = std::chrono::steady_clock;

enum class Mode { Sweeps, Patterns, Extras };

struct Options {
  const Variant* variant = nullptr;
  Mode mode = Mode::Sweeps;
  double seconds = 60;
  unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  unsigned long seed = 1;
  std::optional<Week> start;
  int exhaustive = -1;
};

[[noreturn]] void usage(const std::string& why) {
  std::fprintf(stderr,
               "%s\nusage: find_heaviest_week --variant 4|5 [--mode sweeps|patterns|extras]\n"
               "       [--seconds S] [--threads T] [--seed N] [--start d1,...,d7] "
               "[--exhaustive K]\n",
               why.c_str());
  std::exit(2);
}

Week parseWeek(const std::string& text) {
  Week w{};
  std::stringstream in(text);
  std::string item;
  for (int d = 0; d < 7; ++d) {
    if (!std::getline(in, item, ',')) usage("--start needs seven counts");
    w[d] = static_cast<Count>(std::stol(item));
  }
  return w;
}

Options parseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (i + 1 >= argc) usage("missing value after " + std::string(arg));
    const std::string value = argv[++i];
    if (arg == "--variant") {
      if (value == "4") {
        o.variant = &rotaplan4Variant();
      } else if (value == "5") {
        o.variant = &rotaplan5Variant();
      } else {
        usage("unknown variant " + value);
      }
    } else if (arg == "--mode") {
      if (value == "sweeps") {
        o.mode = Mode::Sweeps;
      } else if (value == "patterns") {
        o.mode = Mode::Patterns;
      } else if (value == "extras") {
        o.mode = Mode::Extras;
      } else {
        usage("unknown mode " + value);
      }
    } else if (arg == "--seconds") {
      o.seconds = std::stod(value);
    } else if (arg == "--threads") {
      o.threads = static_cast<unsigned>(std::max(1L, std::stol(value)));
    } else if (arg == "--seed") {
      o.seed = std::stoul(value);
    } else if (arg == "--start") {
      o.start = parseWeek(value);
    } else if (arg == "--exhaustive") {
      o.exhaustive = std::stoi(value);
    } else {
      usage("unknown option " + std::string(arg));
    }
  }
  if (o.variant == nullptr) usage("--variant is required");
  if (o.start && !engine_bench::acceptedWeek(*o.start, *o.variant)) {
    usage("--start is not an accepted week");
  }
  return o;
}

int measure(WeekRunner& runner, Mode mode, const Week& w) {
  if (mode == Mode::Sweeps) return runner.sweeps(w);
  runner.reset(w);
  runner.calculate();
  return mode == Mode::Patterns ? runner.codesWithRuns() : runner.daysWithExtras();
}

std::string weekText(const Week& w) {
  std::string out;
  for (int d = 0; d < 7; ++d) out += (d ? ", " : "") + std::to_string(w[d]);
  return out;
}

const char* modeName(Mode m) {
  return m == Mode::Sweeps     ? "sweeps"
         : m == Mode::Patterns ? "codes with runs"
                               : "days with extras";
}

// The best week of all threads.
class Best {
 public:
  explicit Best(Clock::time_point start) : start_(start) {}

  void offer(int score, const Week& w) {
    if (score <= score_.load(std::memory_order_relaxed)) return;
    std::lock_guard lock(mutex_);
    if (score <= score_) return;
    score_ = score;
    week_ = w;
    const double t = std::chrono::duration<double>(Clock::now() - start_).count();
    std::fprintf(stderr, "%8.1f s  %d  {%s}\n", t, score, weekText(w).c_str());
  }
  int score() const { return score_; }
  Week week() const {
    std::lock_guard lock(mutex_);
    return week_;
  }

 private:
  Clock::time_point start_;
  mutable std::mutex mutex_;
  std::atomic<int> score_{-1};
  Week week_{};
};

class Searcher {
 public:
  Searcher(const Options& o, unsigned index)
      : options_(o), runner_(*o.variant), rng_(o.seed * 1000003UL + index) {}

  void run(Best& best, Clock::time_point deadline, bool useStart) {
    bool first = true;
    while (Clock::now() < deadline) {
      Week w = (first && useStart) ? *options_.start : randomWeek();
      first = false;
      climb(w, best, deadline);
    }
  }

 private:
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  // Weeks of three kinds: days spread over the whole range and scaled into the
  // limit, a random total split by random weights, and small days.
  Week randomWeek() {
    const Count limit = options_.variant->engine.weeklyLimit;
    Week w{};
    for (;;) {
      const int kind = pick(0, 2);
      if (kind == 0) {
        double total = 0;
        for (auto& n : w) total += n = pick(0, 9999);
        if (total > limit) {
          for (auto& n : w) n = static_cast<Count>(n * (limit / total));
        }
      } else if (kind == 1) {
        std::array<double, 7> weight{};
        double sum = 0;
        for (auto& x : weight) sum += x = std::exponential_distribution<double>(1.0)(rng_);
        const double total = pick(0, limit);
        for (int d = 0; d < 7; ++d) {
          w[d] = std::min<Count>(9999, static_cast<Count>(total * weight[d] / sum));
        }
      } else {
        const int top = pick(1, 60);
        for (auto& n : w) n = pick(0, top);
      }
      if (engine_bench::acceptedWeek(w, *options_.variant)) return w;
    }
  }

  // One step: a day moves by a random amount of a random order of magnitude,
  // work moves from one day to another, or a day takes a new random value.
  Week neighbour(const Week& w) {
    for (;;) {
      Week n = w;
      const int kind = pick(0, 9);
      const int day = pick(0, 6);
      const int magnitude = pick(0, 3);
      const int step = pick(1, magnitude == 0   ? 3
                               : magnitude == 1 ? 30
                               : magnitude == 2 ? 300
                                                : 3000);
      if (kind < 5) {
        n[day] += pick(0, 1) ? step : -step;
      } else if (kind < 9) {
        const int other = (day + pick(1, 6)) % 7;
        n[day] += step;
        n[other] -= step;
      } else {
        n[day] = pick(0, 9999);
      }
      if (n != w && engine_bench::acceptedWeek(n, *options_.variant)) return n;
    }
  }

  // Climbs from w, taking equal steps too, until a long run of steps brings no
  // gain.
  void climb(Week w, Best& best, Clock::time_point deadline) {
    int score = measure(runner_, options_.mode, w);
    best.offer(score, w);
    int stall = 0;
    while (stall < 4000) {
      if ((stall & 63) == 0 && Clock::now() >= deadline) return;
      const Week n = neighbour(w);
      const int s = measure(runner_, options_.mode, n);
      if (s >= score) {
        stall = s > score ? 0 : stall + 1;
        w = n;
        score = s;
        best.offer(score, w);
      } else {
        ++stall;
      }
    }
  }

  const Options& options_;
  WeekRunner runner_;
  std::mt19937_64 rng_;
};

void randomSearch(const Options& o) {
  const auto start = Clock::now();
  const auto deadline =
      start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.seconds));
  Best best(start);
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < o.threads; ++t) {
    threads.emplace_back([&, t] {
      Searcher searcher(o, t);
      searcher.run(best, deadline, t == 0 && o.start.has_value());
    });
  }
  for (auto& t : threads) t.join();
  std::printf("rotaplan%d, most %s found: %d, week {%s}\n", o.variant->engine.workDaysPerRun,
              modeName(o.mode), best.score(), weekText(best.week()).c_str());
}

// Every week with each day 0..K (within the limit); prints how many weeks reach
// each value of the measure, with the first such week in counting order.
void exhaustiveSearch(const Options& o) {
  const int k = o.exhaustive;
  const long per = k + 1;
  long all = 1;
  for (int d = 0; d < 7; ++d) all *= per;
  struct Tally {
    long weeks = 0;
    Week example{};
  };
  std::vector<std::map<int, Tally>> tallies(o.threads);
  std::atomic<long> next{0};
  const long chunk = per * per;
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < o.threads; ++t) {
    threads.emplace_back([&, t] {
      WeekRunner runner(*o.variant);
      auto& tally = tallies[t];
      for (;;) {
        const long begin = next.fetch_add(chunk);
        if (begin >= all) return;
        for (long i = begin; i < std::min(all, begin + chunk); ++i) {
          Week w{};
          long rest = i;
          for (int d = 6; d >= 0; --d) {
            w[d] = static_cast<Count>(rest % per);
            rest /= per;
          }
          if (!engine_bench::acceptedWeek(w, *o.variant)) continue;
          auto& entry = tally[measure(runner, o.mode, w)];
          if (entry.weeks++ == 0) entry.example = w;
        }
      }
    });
  }
  for (auto& t : threads) t.join();
  // Counting order is ascending in the week read as a number, so the smallest
  // example over all threads is the first one in that order.
  std::map<int, Tally> total;
  for (const auto& tally : tallies) {
    for (const auto& [score, entry] : tally) {
      auto& sum = total[score];
      if (sum.weeks == 0 || entry.example < sum.example) sum.example = entry.example;
      sum.weeks += entry.weeks;
    }
  }
  std::printf("rotaplan%d, every week with days 0..%d: %s\n", o.variant->engine.workDaysPerRun, k,
              modeName(o.mode));
  for (const auto& [score, entry] : total) {
    std::printf("  %4d: %12ld weeks, first {%s}\n", score, entry.weeks,
                weekText(entry.example).c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Options o = parseOptions(argc, argv);
    if (o.exhaustive >= 0) {
      exhaustiveSearch(o);
    } else {
      randomSearch(o);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "find_heaviest_week: %s\n", e.what());
    return 1;
  }
  return 0;
}
