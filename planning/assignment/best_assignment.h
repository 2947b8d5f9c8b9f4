#pragma once

#include <array>

#include "core/count.h"
#include "planning/assignment/pattern_counts.h"

// The best assignment of a week's days off to its runs: the assignment and
// its totals, worked out exactly (exact_best.h) or, for the counts the exact
// method leaves, as a pattern program (pattern_program.h); the fewest split
// runs alone; and the program's branch and bound by itself.
//
//   const BestAssignment b = bestAssignment(3, offByDay);
//   ... b.splitRuns, b.splitCount2, b.patternCount ...

namespace planning {

// The best days-off patterns for given days-off counts: the assignment of
// patterns to runs with the fewest split runs, and among those the fewest runs
// of the second split class (1-1-1 splits with three days off, split weekdays
// with two). The exchange table of the engines reaches it often, not always.
struct BestAssignment {
  Count splitRuns = 0;    // runs whose days off are not consecutive
  Count splitCount2 = 0;  // runs of the second split class
  // Runs per pattern, in the order of pattern_codes::all(offDaysPerRun).
  PatternCounts patternCount{};
};

// offByDay[0..6] is the number of runs with Mo..Su off; their sum must be a
// multiple of offDaysPerRun (2 or 3), and no day may have more runs off than
// there are runs. The same counts give the same assignment on every call.
// Counts that break these conditions are an InternalError. Worked out without a general
// solver (exact_best.h), allocation-free, in about a microsecond; only counts
// whose second step ends on a vertex that is not whole would go to the
// integer program of the counts, solved by solvePatternProgram (none among
// the weeks tried).
BestAssignment bestAssignment(int offDaysPerRun, const std::array<Count, 7>& offByDay);

// The fewest split runs alone, as bestAssignment(...).splitRuns, for callers
// that need no assignment and no second class (the search of the nearest
// weeks, which asks it for hundreds of counts per week): the first step of
// the exact method only.
Count fewestSplitRuns(int offDaysPerRun, const std::array<Count, 7>& offByDay);

// The integer program over all patterns solved by the branch and bound
// alone (program_branch_and_bound.h), its relaxation never taken as it is:
// one whole variable per pattern, one equation per day, split runs ranked
// first and the second class next. Gives the same split totals as
// bestAssignment; the assignment may be another one of equal rank.
BestAssignment bestAssignmentByBranchAndBound(int offDaysPerRun,
                                              const std::array<Count, 7>& offByDay);

}  // namespace planning
