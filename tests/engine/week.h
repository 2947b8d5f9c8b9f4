#pragma once

#include <array>
#include <map>
#include <ostream>

#include "support/week.h"

using Patterns = std::map<int, Count>;

// The pattern codes that hold runs, with their counts.
inline Patterns patternsOf(const CalcState& s, const Variant& v) {
  Patterns out;
  for (int c = v.engine.patternCodeMin; c <= v.engine.patternCodeMax; ++c) {
    if (s.patternCount[c] != 0) out[c] = s.patternCount[c];
  }
  return out;
}

inline Week dayValues(const DayArray& a) {
  Week w{};
  for (int d = 1; d <= 7; ++d) w[d - 1] = a[d];
  return w;
}

// Names a case of a test table by its variant and week in a failure, as in
// "4-day week 6 6 6 6 6 6 6". A file whose cases sit in its unnamed namespace
// makes it visible to them with `using ::PrintTo;`.
template <typename Case>
requires requires(const Case& c) {
  c.variant.engine.workDaysPerRun;
  c.week;
}
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.variant.engine.workDaysPerRun << "-day week";
  for (Count n : c.week) *os << " " << n;
}
