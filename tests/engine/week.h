#pragma once

#include <array>
#include <map>

#include "support/week.h"

using Patterns = std::map<int, Count>;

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
