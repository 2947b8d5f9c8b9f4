#pragma once

#include <array>
#include <map>

#include "shell/builtin_tables.h"
#include "shell/calc_state.h"
#include "shell/variant.h"
#include "shell/variants.h"

using Week = std::array<Count, 7>;
using Patterns = std::map<int, Count>;

// A cleared state with the built-in tables loaded and the week typed in, as the
// shell hands it to the engine.
inline void enterWeek(CalcState& s, const Variant& v, const Week& week) {
  s.clear();
  loadBuiltInTables(s, v);
  for (int d = 1; d <= 7; ++d) s.enterDay(d, week[d - 1]);
  s.workTotal = s.weeklyRuns;
}

// The pattern codes that hold runs, with their counts.
inline Patterns patternsOf(const CalcState& s, const Variant& v) {
  Patterns out;
  for (int c = v.patternCodeMin; c <= v.patternCodeMax; ++c) {
    if (s.patternCount[c] != 0) out[c] = s.patternCount[c];
  }
  return out;
}

inline Week dayValues(const DayArray& a) {
  Week w{};
  for (int d = 1; d <= 7; ++d) w[d - 1] = a[d];
  return w;
}

inline Week uniformWeek(Count n) {
  return {n, n, n, n, n, n, n};
}
