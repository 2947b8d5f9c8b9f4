#pragma once

#include <string_view>
#include <vector>

#include "bench/engine/week_runner.h"

namespace engine_bench {

// A benchmarked week with the number of exchange sweeps it takes (the last one
// without a trade); the benchmark refuses to run when the engine disagrees.
struct BenchWeek {
  std::string_view name;
  Week days;
  int sweeps;
};

// rotaplan4: the weekly limit is 21847.
inline std::vector<BenchWeek> weeks4() {
  return {
      {"six_every_day", {6, 6, 6, 6, 6, 6, 6}, 3},
      // 3121 on every day: the largest accepted week, total 21847.
      {"largest", {3121, 3121, 3121, 3121, 3121, 3121, 3121}, 3},
      // A go-between run keeps trading one run at a time.
      {"go_between", {15, 3112, 2253, 1431, 1077, 1775, 1461}, 418},
      // The heaviest week found by find_heaviest_week (300 s in 10 threads and
      // 150 s in 4 more, best reached after 3 s): runCount 5461; the layout
      // leaves one run of 125 and three groups of about 1820 runs (135, 146,
      // 157); that one run goes between rows 2, 63 and 26, and every two sweeps
      // one run of each group changes pattern. 3642 sweeps, 5462 trades.
      {"heaviest", {0, 5461, 3641, 3640, 1821, 3642, 3641}, 3642},
  };
}

// rotaplan5: the weekly limit is 40959.
inline std::vector<BenchWeek> weeks5() {
  return {
      {"six_every_day", {6, 6, 6, 6, 6, 6, 6}, 2},
      // 5851 on Mo..Sa and 5853 on Su: the largest accepted week, total 40959.
      {"largest", {5851, 5851, 5851, 5851, 5851, 5851, 5853}, 2},
      {"go_between", {15, 3112, 2253, 1431, 1077, 1775, 1461}, 2},
      // The heaviest week found: the search (find_heaviest_week, 300 s in 4
      // threads, then 150 s in 10) climbed to 5450 sweeps with
      // 8171, 5448, 5448, 8223, 2724, 5449, 5448 (runCount 8172); the same
      // shape with groups of 2730 instead of 2724 gives this week, which
      // another 60 s of climbing in 14 threads did not better. runCount 8190;
      // one run of 15 goes between rows 3, 19 and 40 through three groups of
      // about 2730 runs (25, 36, 57). 5462 sweeps, 8192 trades.
      {"heaviest", {8189, 5460, 5460, 8190, 2730, 5461, 5460}, 5462},
  };
}

}  // namespace engine_bench
