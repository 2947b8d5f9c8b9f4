/*
 * Filters the full code lists into split classes at compile time, so that a lookup at run time
 * only picks a finished constant table and returns a view that stays valid for the whole run.
 */
#include "core/pattern_codes.h"

#include <array>

#include "core/fault.h"

namespace pattern_codes {
namespace {

template <std::size_t N, std::size_t M>
constexpr std::array<int, N> codesIn(const std::array<int, M>& codes, int offDaysPerRun,
                                     Split split) {
  std::array<int, N> out{};
  std::size_t n = 0;
  for (int code : codes) {
    // A class with more than N codes stops the build here, since a write past the end is no
    // constant expression; the check below catches one with fewer.
    if (splitOf(code, offDaysPerRun) == split) out[n++] = code;
  }
  if (n != N) throw InternalError("a split class of another size");  // stops the build
  return out;
}

// Code 17 belongs here: Mo and Su are 6 apart, which counts as neighbours.
constexpr auto kTwoDaysNone = codesIn<7>(kTwoDayCodes, 2, Split::None);
constexpr auto kTwoDaysFirst = codesIn<8>(kTwoDayCodes, 2, Split::First);
constexpr auto kTwoDaysSecond = codesIn<6>(kTwoDayCodes, 2, Split::Second);
constexpr auto kThreeDaysNone = codesIn<7>(kThreeDayCodes, 3, Split::None);
constexpr auto kThreeDaysFirst = codesIn<21>(kThreeDayCodes, 3, Split::First);
constexpr auto kThreeDaysSecond = codesIn<7>(kThreeDayCodes, 3, Split::Second);

}  // namespace

std::span<const int> all(int offDaysPerRun) {
  if (offDaysPerRun == 2) return kTwoDayCodes;
  if (offDaysPerRun == 3) return kThreeDayCodes;
  throw InternalError("no patterns of " + std::to_string(offDaysPerRun) + " days off");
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
  // Reached only by a value outside the three enumerators, which gets an empty span.
  return {};
}

// True for 67 and 167, false for 57.
bool weekendOff(int code) {
  constexpr int kSaturday = 6;
  constexpr int kSunday = 7;
  return holdsDay(code, kSaturday) && holdsDay(code, kSunday);
}

}  // namespace pattern_codes
