#pragma once

#include <string>

#include "batch/best_assignment.h"
#include "batch/pattern_names.h"

struct CalcState;

// One line of comma-separated values per week, after one header line: the
// seven counts, weeklyRuns, runCount, the seven extras, totalExtras, both
// split counts and percentages, and the runs of every pattern. With the best
// assignment: bestSplitRuns, bestSplitCount2 and its runs of every pattern.
void appendCsvHeader(std::string& out, const CalcState& state, const PatternNames& names,
                     bool withBest);
void appendCsvRow(std::string& out, const CalcState& state, const PatternNames& names,
                  const BestAssignment* best);
