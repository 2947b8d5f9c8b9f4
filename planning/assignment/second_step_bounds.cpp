#include "planning/assignment/second_step_bounds.h"

#include <algorithm>
#include <cstdint>

namespace planning::exact::settled {

// True when no assignment with as few split runs has fewer of the second
// class than the one found.
bool secondIsFewest(int offDays, const std::array<Count, kDays>& off, const BestAssignment& found) {
  if (found.splitCount2 == 0) return true;
  if (offDays != 2) return false;
  // Two days off: no split run has both Sa and Su (neighbours), so the split
  // runs with Sa or Su off, the first class, are the leftover Sa and Su, at
  // most min(Sa, M) + min(Su, M) and at most M.
  const Count M = found.splitRuns;
  const Count weekend = std::min(M, std::min(off[5], M) + std::min(off[6], M));
  return found.splitCount2 == M - weekend;
}

// True when one of the dual solutions proves that no assignment of the
// linear program (whole or not) with the most consecutive runs has fewer of
// the second class than the one found. Every bound is worked out (whole
// numbers well below 2^24, exact as floats), then the largest taken.
bool secondMeetsDualBound(const Tables& t, const std::array<Count, kDays>& off,
                          long mostConsecutiveRuns, const BestAssignment& found) {
  // The unused places bound at 0, below any count of the second class that
  // gets here (at least 1).
  std::array<float, kMaxDuals> bound{};
  for (int i = 0; i < kRows; ++i) {
    const auto rhs = static_cast<float>(i < kDays ? off[i] : mostConsecutiveRuns);
    const auto& y = t.dualByRow[i];
    for (int k = 0; k < kMaxDuals; ++k) bound[k] += y[k] * rhs;
  }
  std::array<float, 4> largest{bound[0], bound[1], bound[2], bound[3]};
  for (int k = 4; k < kMaxDuals; k += 4) {
    for (int m = 0; m < 4; ++m) largest[m] = std::max(largest[m], bound[k + m]);
  }
  const float most = std::max(std::max(largest[0], largest[1]), std::max(largest[2], largest[3]));
  return most >= static_cast<float>(kDualScale * found.splitCount2);
}

namespace {

// The columns of the patterns an assignment uses, as bit sets of their
// equations.
std::array<std::uint8_t, kRows + 1> supportColumns(const Tables& t, const BestAssignment& found,
                                                   int& n) {
  std::array<std::uint8_t, kRows + 1> columns{};
  n = 0;
  for (int j = 0; j < t.patterns && n <= kRows; ++j) {
    if (found.patternCount[j] <= 0) continue;
    std::uint8_t bits = 0;
    for (std::uint8_t row : t.rows[j]) {
      if (row < kRows) bits |= static_cast<std::uint8_t>(1u << row);
    }
    columns[static_cast<std::size_t>(n++)] = bits;
  }
  return columns;
}

// True when the columns are independent modulo 2, and so over the rationals
// (a minor odd is not 0).
bool independentModTwo(std::array<std::uint8_t, kRows + 1> columns, int n) {
  for (int k = 0; k < n; ++k) {
    const std::uint8_t v = columns[static_cast<std::size_t>(k)];
    if (v == 0) return false;
    const std::uint8_t lead = static_cast<std::uint8_t>(v & -v);
    for (int m = k + 1; m < n; ++m) {
      if (columns[static_cast<std::size_t>(m)] & lead) columns[static_cast<std::size_t>(m)] ^= v;
    }
  }
  return true;
}

// True when the columns are independent over the rationals, by elimination
// modulo a prime above every minor of eight columns of 0s and 1s (at most
// 8^4 by Hadamard's bound), so that a minor is 0 modulo the prime only when
// it is 0.
bool independentOverRationals(const std::array<std::uint8_t, kRows + 1>& columns, int n) {
  constexpr long kPrime = 1000003;
  std::array<std::array<long, kRows>, kRows> basis{};
  std::array<int, kRows> lead{};
  for (int m = 0; m < n; ++m) {
    std::array<long, kRows> v{};
    for (int i = 0; i < kRows; ++i) v[i] = columns[static_cast<std::size_t>(m)] >> i & 1;
    for (int k = 0; k < m; ++k) {
      const auto& b = basis[static_cast<std::size_t>(k)];
      const long c = v[static_cast<std::size_t>(lead[k])];
      if (c == 0) continue;
      const long piv = b[static_cast<std::size_t>(lead[k])];
      for (int i = 0; i < kRows; ++i) v[i] = ((v[i] * piv - c * b[i]) % kPrime + kPrime) % kPrime;
    }
    int at = -1;
    for (int i = 0; i < kRows && at < 0; ++i) {
      if (v[i] != 0) at = i;
    }
    if (at < 0) return false;
    basis[static_cast<std::size_t>(m)] = v;
    lead[m] = at;
  }
  return true;
}

}  // namespace

// True when the columns of the patterns the assignment uses are linearly
// independent; then the simplex started from the assignment has it as its
// first basis. Modulo 2 first, which settles nearly every assignment.
bool supportIndependent(const Tables& t, const BestAssignment& found) {
  int n = 0;
  const auto columns = supportColumns(t, found, n);
  if (n > kRows) return false;
  return independentModTwo(columns, n) || independentOverRationals(columns, n);
}

}  // namespace planning::exact::settled
