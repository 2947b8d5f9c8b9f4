#pragma once

#include <string>

#include "batch/best_assignment.h"
#include "batch/pattern_names.h"

struct CalcState;

// One JSON object on one line per week, keyed by the state's names: days,
// weeklyRuns, runCount, extrasByDay, totalExtras, splitCount1, splitPercent1,
// splitCount2, splitPercent2 and patterns (pattern text to runs, only the
// patterns with runs, in code order); with the best assignment also best,
// holding splitRuns, splitCount2 and patterns.
void appendJsonLine(std::string& out, const CalcState& state, const PatternNames& names,
                    const BestAssignment* best);
