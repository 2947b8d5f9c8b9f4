/*
 * Builds, at compile time, the tables of day-off patterns, each a number whose ascending digits
 * are days 1..7. The codes are generated first, then sorted into three split classes by how many
 * of their days adjoin. The functions at the end return views of these constant tables, so callers
 * own nothing and no set-up call is needed.
 */
#include "core/pattern_codes.h"

#include <array>

#include "core/fault.h"

namespace pattern_codes {
namespace {

// Digits come off from the right, so each must be below the one before; starting at 8 caps them at
// 7. 136 passes as 6, 3, 1. N must equal the number of matches: 21 pairs or 35 triples.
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

constexpr auto kTwoDays = codesWith<2, 21>();
constexpr auto kThreeDays = codesWith<3, 35>();

constexpr bool neighbours(int a, int b) {
  const int gap = a > b ? a - b : b - a;
  // A gap of 6 is days 7 and 1, which adjoin across the week's end.
  return gap == 1 || gap == 6;
}

constexpr Split classOf(int code, int offDaysPerRun) {
  if (offDaysPerRun == 2) {
    const int a = code / 10, b = code % 10;
    if (neighbours(a, b)) return Split::None;
    // 13 ends by day 5 and is Second; 16 is First.
    return b <= 5 ? Split::Second : Split::First;
  }
  const int a = code / 100, b = code / 10 % 10, c = code % 10;
  // 167 has two adjoining pairs, 6-7 and 7-1, so it is one unbroken block; 124 has one pair, 135
  // none.
  const int pairs = neighbours(a, b) + neighbours(b, c) + neighbours(a, c);
  if (pairs >= 2) return Split::None;
  return pairs == 1 ? Split::First : Split::Second;
}

template <std::size_t N, std::size_t M>
constexpr std::array<int, N> codesIn(const std::array<int, M>& codes, int offDaysPerRun,
                                     Split split) {
  std::array<int, N> out{};
  std::size_t n = 0;
  for (int code : codes) {
    if (classOf(code, offDaysPerRun) == split) out[n++] = code;
  }
  // Catches an N set too high, which would leave zeros at the end of the table.
  if (n != N) throw InternalError("a split class of another size");  // stops the build
  return out;
}

constexpr auto kTwoDaysNone = codesIn<7>(kTwoDays, 2, Split::None);
constexpr auto kTwoDaysFirst = codesIn<8>(kTwoDays, 2, Split::First);
constexpr auto kTwoDaysSecond = codesIn<6>(kTwoDays, 2, Split::Second);
constexpr auto kThreeDaysNone = codesIn<7>(kThreeDays, 3, Split::None);
constexpr auto kThreeDaysFirst = codesIn<21>(kThreeDays, 3, Split::First);
constexpr auto kThreeDaysSecond = codesIn<7>(kThreeDays, 3, Split::Second);

}  // namespace

std::span<const int> all(int offDaysPerRun) {
  if (offDaysPerRun == 2) return kTwoDays;
  if (offDaysPerRun == 3) return kThreeDays;
  throw InternalError("no patterns of " + std::to_string(offDaysPerRun) + " days off");
}

Split splitOf(int code, int offDaysPerRun) {
  return classOf(code, offDaysPerRun);
}

std::span<const int> codesOf(Split split, int offDaysPerRun) {
  all(offDaysPerRun);  // refuses any other number of days off
  const bool two = offDaysPerRun == 2;
  switch (split) {
    case Split::None:
      return two ? std::span<const int>(kTwoDaysNone) : kThreeDaysNone;
    case Split::First:
      return two ? std::span<const int>(kTwoDaysFirst) : kThreeDaysFirst;
    case Split::Second:
      return two ? std::span<const int>(kTwoDaysSecond) : kThreeDaysSecond;
  }
  return {};
}

bool holdsDay(int code, int day) {
  for (; code > 0; code /= 10) {
    if (code % 10 == day) return true;
  }
  return false;
}

// True for 67 and 167, false for 17, which lacks day 6.
bool weekendOff(int code) {
  constexpr int kSaturday = 6;
  constexpr int kSunday = 7;
  return holdsDay(code, kSaturday) && holdsDay(code, kSunday);
}

}  // namespace pattern_codes
