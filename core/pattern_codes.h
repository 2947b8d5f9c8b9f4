#pragma once

#include <cstddef>
#include <span>

// The days-off patterns of a variant and how they fall into split classes.
// A pattern code holds its off days (1 = Mo .. 7 = Su) as ascending digits.
namespace pattern_codes {

// The most patterns a variant has: the 35 ways of 3 days off in 7.
inline constexpr std::size_t kMaxPatterns = 35;

// Every code with offDaysPerRun (2 or 3) distinct days, in ascending order:
// 21 codes 12..67 or 35 codes 123..567.
std::span<const int> all(int offDaysPerRun);

// How split a pattern is. Days are neighbours on the week as a ring (Su-Mo).
enum class Split {
  None,    // the days off are consecutive
  First,   // split, and not in the second class
  Second,  // three days: no two neighbours; two days: both Mo..Fr, not neighbours
};
Split splitOf(int code, int offDaysPerRun);

// The codes of one split class, in ascending order: for three days off 7
// consecutive, 21 First and 7 Second; for two days off 7, 8 and 6.
std::span<const int> codesOf(Split split, int offDaysPerRun);

// True when the code has the given day off.
bool holdsDay(int code, int day);

// True when the code has both Saturday and Sunday off: the weekend off.
bool weekendOff(int code);

}  // namespace pattern_codes
