#pragma once

#include <algorithm>
#include <array>
#include <random>

#include "core/count.h"
#include "planning/week/week_calculator.h"
#include "programs/variants.h"
#include "support/week.h"

namespace planning {

// Days-off counts of many kinds, both variants in turn, for holding one way of
// working out the best assignment to another: the counts the engines leave
// for generated weeks, for depot-sized weeks and for weeks over the full
// range, and counts drawn directly, few runs or many, most days near 0 or near
// the run count, and now and then more runs than the method takes.
struct DaysOff {
  int offDays = 0;
  std::array<Count, 7> off{};
  Count runs = 0;
};

class DaysOffDraws {
 public:
  explicit DaysOffDraws(unsigned seed)
      : rng_(seed), calc4_(rotaplan4Variant().engine), calc5_(rotaplan5Variant().engine) {}

  DaysOff next() {
    const long n = drawn_++;
    WeekCalculator& calc = n % 2 == 0 ? calc4_ : calc5_;
    DaysOff d;
    d.offDays = calc.engine().offDaysPerRun;
    switch (n / 2 % 6) {
      case 0:
        fromWeek(calc, generatedWeek(rng_, calc.engine().weeklyLimit), d);
        break;
      case 1:
        fromWeek(calc, evenWeek(400, calc.engine().weeklyLimit), d);
        break;
      case 2:
        fromWeek(calc, evenWeek(calc.engine().weeklyLimit / 7, calc.engine().weeklyLimit), d);
        break;
      case 3:
        spread(d, uniform(1, 12), false);
        break;
      case 4:
        spread(d, uniform(1, 16384), true);
        break;
      default:
        spread(d, uniform(1, n % 7 == 0 ? 17000 : 3000), n % 3 == 0);
        break;
    }
    return d;
  }

 private:
  Count uniform(Count lo, Count hi) { return std::uniform_int_distribution<Count>(lo, hi)(rng_); }

  // Every day 0..top, within the weekly limit.
  Week evenWeek(Count top, Count weeklyLimit) {
    for (;;) {
      Week w{};
      Count total = 0;
      for (Count& c : w) total += c = uniform(0, top);
      if (total <= weeklyLimit) return w;
    }
  }

  static void fromWeek(WeekCalculator& calc, const Week& week, DaysOff& d) {
    const CalcState& s = calc.calculate(week);
    for (int day = 1; day <= 7; ++day) d.off[day - 1] = s.offByDay[day];
    d.runs = s.runCount;
  }

  // offDays * runs days off over the week, none above runs; at the edges most
  // days start within a few of 0 or of runs.
  void spread(DaysOff& d, Count runs, bool edges) {
    d.runs = runs;
    Count left = d.offDays * runs;
    if (edges) {
      for (Count& c : d.off) {
        const Count near = uniform(0, 3);
        c = std::clamp(uniform(0, 1) == 0 ? near : runs - near, Count{0}, runs);
        left -= c;
      }
      while (left < 0) {
        Count& c = d.off[static_cast<std::size_t>(uniform(0, 6))];
        const Count take = std::min(c, -left);
        c -= take;
        left += take;
      }
    }
    while (left > 0) {
      Count& c = d.off[static_cast<std::size_t>(uniform(0, 6))];
      const Count room = std::min(left, runs - c);
      if (room <= 0) continue;
      const Count take = uniform(1, room);
      c += take;
      left -= take;
    }
  }

  std::mt19937 rng_;
  WeekCalculator calc4_, calc5_;
  long drawn_ = 0;
};

}  // namespace planning
