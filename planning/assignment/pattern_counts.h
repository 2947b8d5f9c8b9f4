#pragma once

#include <array>

#include "core/count.h"
#include "core/pattern_codes.h"

struct CalcState;

// The runs of a week by days-off pattern: the array that holds them, those
// of a worked-out week after the exchanges, and the runs with the weekend
// off among them.

namespace planning {

// Runs per days-off pattern, in the order of pattern_codes::all(offDaysPerRun)
// (the first 21 entries with two days off, all of them with three), as the best
// assignment holds them.
using PatternCounts = std::array<Count, pattern_codes::kMaxPatterns>;

// The runs per pattern after the exchanges of a worked-out week.
PatternCounts exchangeCounts(const CalcState& state, int offDaysPerRun);

// The runs whose days off include both Saturday and Sunday.
Count weekendsOffOf(int offDaysPerRun, const PatternCounts& counts);

// The same for the runs after the exchanges of a worked-out week:
// weekendsOffOf(offDaysPerRun, exchangeCounts(state, offDaysPerRun)).
Count exchangeWeekendsOff(const CalcState& state, int offDaysPerRun);

}  // namespace planning
