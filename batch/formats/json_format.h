#pragma once

#include <string>

#include "batch/formats/variant_answer.h"
#include "core/week.h"

namespace batch {

// One JSON object on one line per week: source, label, days, then the
// answer's fields keyed by the state's names: weeklyRuns, runCount,
// extrasByDay, totalExtras, splitCount1, splitPercent1, splitCount2,
// splitPercent2, weekendsOff and patterns (pattern text to runs, only the
// patterns with runs, in code order); with the best assignment also best,
// holding splitRuns, splitCount2, weekendsOff and patterns; with the
// explanation also explain (see README).
void appendJsonLine(std::string& out, const WeekSource& source, const VariantAnswer& answer);

// Both variants of one week: source, label, days, then four and five, each
// holding the fields that follow days in appendJsonLine's object, or error
// with the reason the variant refuses the week.
void appendJsonCompareLine(std::string& out, const WeekSource& source, const Week& days,
                           const VariantAnswer& four, const VariantAnswer& five);

}  // namespace batch
