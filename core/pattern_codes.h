#pragma once

#include <array>
#include <cstddef>
#include <span>

// The days-off patterns of a variant and how they fall into split classes.
// A pattern code holds its off days (1 = Mo .. 7 = Su) as ascending digits.
namespace pattern_codes {

// The most patterns a variant has: the 35 ways of 3 days off in 7.
inline constexpr std::size_t kMaxPatterns = 35;

namespace detail {

template <int Days, int N>
constexpr std::array<int, N> codesWith() {
  std::array<int, N> out{};
  int n = 0;
  for (int code = 1; code < 1000; ++code) {
    int digits = 0, last = 8, c = code;
    bool ascending = true;
    for (; c > 0; c /= 10, ++digits) {
      const int d = c % 10;
      if (d < 1 || d >= last) ascending = false;
      last = d;
    }
    if (ascending && digits == Days) out[n++] = code;
  }
  return out;
}

constexpr bool neighbours(int a, int b) {
  const int gap = a > b ? a - b : b - a;
  return gap == 1 || gap == 6;
}

}  // namespace detail

// Every code with two or three distinct days, in ascending order (known to
// the compiler, for tables worked out before the program runs).
inline constexpr auto kTwoDayCodes = detail::codesWith<2, 21>();
inline constexpr auto kThreeDayCodes = detail::codesWith<3, 35>();

// Every code with offDaysPerRun (2 or 3) distinct days, in ascending order:
// 21 codes 12..67 or 35 codes 123..567.
std::span<const int> all(int offDaysPerRun);

// How split a pattern is. Days are neighbours on the week as a ring (Su-Mo).
enum class Split {
  None,    // the days off are consecutive
  First,   // split, and not in the second class
  Second,  // three days: no two neighbours; two days: both Mo..Fr, not neighbours
};
constexpr Split splitOf(int code, int offDaysPerRun) {
  if (offDaysPerRun == 2) {
    const int a = code / 10, b = code % 10;
    if (detail::neighbours(a, b)) return Split::None;
    return b <= 5 ? Split::Second : Split::First;
  }
  const int a = code / 100, b = code / 10 % 10, c = code % 10;
  const int pairs = detail::neighbours(a, b) + detail::neighbours(b, c) + detail::neighbours(a, c);
  if (pairs >= 2) return Split::None;
  return pairs == 1 ? Split::First : Split::Second;
}

// The codes of one split class, in ascending order: for three days off 7
// consecutive, 21 First and 7 Second; for two days off 7, 8 and 6.
std::span<const int> codesOf(Split split, int offDaysPerRun);

// True when the code has the given day off.
constexpr bool holdsDay(int code, int day) {
  for (; code > 0; code /= 10) {
    if (code % 10 == day) return true;
  }
  return false;
}

// True when the code has both Saturday and Sunday off: the weekend off.
bool weekendOff(int code);

}  // namespace pattern_codes
