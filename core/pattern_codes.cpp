#include "core/pattern_codes.h"

#include <array>

#include "core/fault.h"

namespace pattern_codes {
namespace {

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

bool neighbours(int a, int b) {
  const int gap = a > b ? a - b : b - a;
  return gap == 1 || gap == 6;
}

}  // namespace

std::span<const int> all(int offDaysPerRun) {
  if (offDaysPerRun == 2) return kTwoDays;
  if (offDaysPerRun == 3) return kThreeDays;
  throw Fault("no patterns of " + std::to_string(offDaysPerRun) + " days off");
}

Split splitOf(int code, int offDaysPerRun) {
  if (offDaysPerRun == 2) {
    const int a = code / 10, b = code % 10;
    if (neighbours(a, b)) return Split::None;
    return b <= 5 ? Split::Second : Split::First;
  }
  const int a = code / 100, b = code / 10 % 10, c = code % 10;
  const int pairs = neighbours(a, b) + neighbours(b, c) + neighbours(a, c);
  if (pairs >= 2) return Split::None;
  return pairs == 1 ? Split::First : Split::Second;
}

bool holdsDay(int code, int day) {
  for (; code > 0; code /= 10) {
    if (code % 10 == day) return true;
  }
  return false;
}

}  // namespace pattern_codes
