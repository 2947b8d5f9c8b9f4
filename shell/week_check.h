#pragma once

#include "console/console.h"

struct CalcState;
struct Variant;

// The entry of a week's seven counts and the check of its weekly total.
namespace shell {

enum class WeekOutcome { Accepted, Overflow };

// Asks for the seven daily counts, Monday first, keeping the weekly total.
// A total over the variant's weekly limit shows the overflow message, sets
// MenuMode::Error and asks no further day; an accepted week sets workTotal
// and shows "Please wait....".
WeekOutcome collectWeek(console::Console& console, CalcState& state, const Variant& variant);

}  // namespace shell
