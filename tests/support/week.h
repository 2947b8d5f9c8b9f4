#pragma once

#include <array>
#include <random>

#include "core/builtin_tables.h"
#include "core/calc_state.h"
#include "core/week.h"
#include "output/variant.h"
#include "programs/variants.h"

// Helpers the tests of several subsystems share: a week as typed, the state
// the shell hands to the engine, and generated weeks within the limits.

inline Week uniformWeek(Count n) {
  return {n, n, n, n, n, n, n};
}

// The start of a pass with the week typed in, as the shell hands it to the
// engine.
inline void enterWeek(CalcState& s, const Variant& v, const Week& week) {
  startPass(s, v.engine);
  enterWeek(s, week);
}

// A pass as the shell runs it: the week typed in, then the engine.
inline void computeWeek(CalcState& s, const Variant& v, const Week& week) {
  enterWeek(s, v, week);
  v.calculate(s);
}

// Weeks within the limits, from a few shapes: even days, very uneven days,
// days with no work, and weeks close to the weekly limit.
inline Week generatedWeek(std::mt19937& rng, Count weeklyLimit) {
  std::uniform_int_distribution<int> shape(0, 3);
  for (;;) {
    Week w{};
    const int kind = shape(rng);
    const Count top = kind == 0 ? 20 : kind == 1 ? 400 : 9999;
    std::uniform_int_distribution<Count> day(0, top);
    Count total = 0;
    for (Count& n : w) {
      n = day(rng);
      if (kind == 2 && rng() % 3 == 0) n = 0;
      total += n;
    }
    if (kind == 3 && total > 0) {  // scale near the limit
      Count scaled = 0;
      for (Count& n : w) {
        n = static_cast<Count>(static_cast<long long>(n) * weeklyLimit / total);
        if (n > 9999) n = 9999;
        scaled += n;
      }
      total = scaled;
    }
    if (total <= weeklyLimit) return w;
  }
}
