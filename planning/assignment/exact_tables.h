#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "core/count.h"
#include "core/pattern_codes.h"
#include "planning/assignment/exact_best.h"

// The facts the exact best assignment (exact_best.h) works with, worked out
// by the compiler for each variant: the intervals of starts its first step bounds, the
// equations of its second step, the patterns as bit sets of their days off
// (also known to the compiler), the least sets of intervals that hold every
// start, and the dual solutions that settle most second steps without the
// simplex.

namespace planning::exact {

using pattern_codes::Split;

constexpr int kDays = 7;

// The most runs the exact method takes: what the floats of its bounds need.
// The cover bounds of the first step (coverBound) and the dual bounds of the
// second (secondMeetsDualBound) are sums of at most eight counts up to
// kMaxRunCount = 2^14 with whole factors of at most 28 in size, so below
// 8 * 28 * 2^14 < 2^22, whole numbers that a float holds exactly (below
// 2^24). The second step's simplex would take far more (second_step_simplex.cpp
// bounds its values by 2^22.5 at this count). A week of the engines has at
// most 40959 / 5 runs, well within it.
constexpr Count kMaxRunCount = 16384;

// The intervals of starts the constraints bound, in this order: for each
// day d, the starts whose pattern has d off (bound offByDay[d]), then those
// whose pattern has not (bound runCount - offByDay[d]). Bound kNoBound is 0.
constexpr int kIntervals = 2 * kDays;
constexpr int kNoBound = kIntervals;
constexpr int kBounds = kIntervals + 1;

// Room for the least sets of intervals that hold every start (56 with
// three days off, fewer with two) and for the dual solutions kept.
constexpr int kMaxCovers = 64;
constexpr int kIntervalsPerCover = 4;
// The bound of an unused place among the covers.
constexpr float kNoCover = 1e30f;
constexpr int kMaxDuals = 64;

struct Interval {
  int first = 0, length = 0;
};

constexpr Interval intervalOf(int offDays, int i) {
  const int d = i / 2;
  if (i % 2 == 0) return {(d - offDays + 8) % kDays, offDays};
  return {(d + 1) % kDays, kDays - offDays};
}

// The equations of the second step are 0..6 (the days) and 7 (the
// consecutive runs); kNoRow stands for none.
constexpr int kRows = 8;
constexpr int kConsecutiveRow = 7;
constexpr std::uint8_t kNoRow = 9;
// The equations a pattern's column can have a 1 in: three days and the
// consecutive runs.
constexpr int kRowsPerPattern = 4;

// The dual solutions are whole numbers at this scale.
constexpr int kDualScale = 12;

using Dual = std::array<int, kRows>;

// The patterns of a variant in ascending order of their codes (the order of
// pattern_codes::all, held to it when the tables are made), as bit sets of
// their days off, Mo the lowest: known to the compiler, so that the reduced
// costs of the simplex are sums of values it keeps in registers.
constexpr int patternCountOf(int offDays) {
  return offDays == 2 ? 21 : 35;
}

template <int OffDays>
constexpr std::array<std::uint8_t, patternCountOf(OffDays)> patternDays() {
  std::array<std::uint8_t, patternCountOf(OffDays)> out{};
  int n = 0;
  for (unsigned days = 1; days < 1u << kDays; ++days) {
    if (std::popcount(days) == OffDays) out[n++] = static_cast<std::uint8_t>(days);
  }
  // Ascending codes are the day sets in lexicographic order of their days.
  const auto before = [](unsigned x, unsigned y) {
    while ((x & -x) == (y & -y)) {
      x &= x - 1;
      y &= y - 1;
    }
    return (x & -x) < (y & -y);
  };
  for (int i = 1; i < n; ++i) {
    const std::uint8_t m = out[i];
    int j = i;
    for (; j > 0 && before(m, out[j - 1]); --j) out[j] = out[j - 1];
    out[j] = m;
  }
  return out;
}

template <int OffDays>
constexpr auto kPatternDays = patternDays<OffDays>();

// True when the days of a set follow each other round the week.
constexpr bool consecutiveDays(unsigned days) {
  const int n = std::popcount(days);
  for (int start = 0; start < kDays; ++start) {
    unsigned run = 0;
    for (int k = 0; k < n; ++k) run |= 1u << ((start + k) % kDays);
    if (run == days) return true;
  }
  return false;
}

// The patterns of a variant as the method needs them, in the order of
// pattern_codes::all, and the interval covers and dual solutions of the
// steps. Worked out by the compiler (the program starts with them in place).
struct Tables {
  int offDays = 0;
  int patterns = 0;
  std::array<std::uint8_t, pattern_codes::kMaxPatterns> days{};  // a bit per day off, Mo the lowest
  std::array<Split, pattern_codes::kMaxPatterns> split{};        // split class
  std::array<bool, pattern_codes::kMaxPatterns> second{};        // split class Second
  std::array<int, kDays> consecutive{};     // the consecutive pattern starting on day i
  std::array<std::int8_t, 1000> indexOf{};  // index of a code, -1 for none
  // The equations a pattern's column has a 1 in: its days, then the
  // consecutive runs' for a consecutive pattern; kNoRow fills the rest.
  std::array<std::array<std::uint8_t, kRowsPerPattern>, pattern_codes::kMaxPatterns> rows{};
  // The least sets of intervals that together hold every start, each as the
  // sum of its bounds: so many times runCount and so many times each day's
  // count (the bound of the runs with d off is offByDay[d], of those
  // without runCount - offByDay[d]). Held by term, for all covers at once,
  // as floats (whole numbers, see consecutive::coverBound); the unused
  // places hold a bound no count reaches.
  std::array<std::array<float, kMaxCovers>, kDays> coverPerDay{};
  std::array<float, kMaxCovers> coverPerRun{};
  std::array<float, kMaxCovers> coverUnused{};
  int coverCount = 0;
  int coverSpan = 0;  // coverCount rounded up to a multiple of 4
  // The same covers as floors under the split runs: runCount less the bound.
  std::array<SplitRunsFloor, kMaxCovers> floors{};
  // Solutions of the dual of the second step's linear program, times
  // kDualScale: weights y of the equations (the days 0..6, then the
  // consecutive runs) with y . column <= kDualScale * cost for every pattern.
  // By weak duality y . right-hand side bounds the fewest of the second class
  // from below; an assignment that meets the bound is optimal. Held by
  // equation, for all duals at once, as floats (whole numbers, see
  // settled::secondMeetsDualBound).
  std::array<std::array<float, kMaxDuals>, kRows> dualByRow{};
  int dualCount = 0;
};

// The tables of the variant with two or three days off per run.
const Tables& tablesOf(int offDays);

}  // namespace planning::exact
