#pragma once

#include "batch/formats/format.h"

// One JSON object on one line per week: source, label, days, then the
// answer's fields keyed by the state's names: weeklyRuns, runCount,
// extrasByDay, totalExtras, splitCount1, splitPercent1, splitCount2,
// splitPercent2, weekendsOff and patterns (pattern text to runs, only the
// patterns with runs, in code order); with the best assignment also best,
// holding splitRuns, splitCount2, weekendsOff and patterns; with the
// explanation also explain (see README).
//
// With --compare both variants of one week: source, label, days, then four and five, each
// holding the fields that follow days in the object of one, or error
// with the reason the variant refuses the week.
//
// With --rotation: one object per week with source, label, days and
// runCount, and a rotation object holding the lines of the cycle, its
// figures, the rules in force and the verdicts on them.
namespace batch {

extern const Format kJsonFormat;

}  // namespace batch
