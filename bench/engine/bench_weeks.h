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
      // HEAVIEST4
  };
}

// rotaplan5: the weekly limit is 40959.
inline std::vector<BenchWeek> weeks5() {
  return {
      {"six_every_day", {6, 6, 6, 6, 6, 6, 6}, 2},
      // 5851 on Mo..Sa and 5853 on Su: the largest accepted week, total 40959.
      {"largest", {5851, 5851, 5851, 5851, 5851, 5851, 5853}, 2},
      {"go_between", {15, 3112, 2253, 1431, 1077, 1775, 1461}, 2},
      // HEAVIEST5
  };
}

}  // namespace engine_bench
