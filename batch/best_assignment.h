#pragma once

#include <array>

#include "core/count.h"

// The best days-off patterns for given days-off counts: the assignment of
// patterns to runs with the fewest split runs, and among those the fewest runs
// of the second split class (1-1-1 splits with three days off, split weekdays
// with two). The exchange table of the engines reaches it often, not always.
struct BestAssignment {
  Count splitRuns = 0;    // runs whose days off are not consecutive
  Count splitCount2 = 0;  // runs of the second split class
  // Runs per pattern, in the order of pattern_codes::all(offDaysPerRun).
  std::array<Count, 35> patternCount{};
};

// offByDay[0..6] is the number of runs with Mo..Su off; their sum must be a
// multiple of offDaysPerRun (2 or 3), and no day may have more runs off than
// there are runs. The same counts give the same assignment on every call.
// Counts that no assignment meets are a Fault.
BestAssignment bestAssignment(int offDaysPerRun, const std::array<Count, 7>& offByDay);

// The same integer program solved by branch and bound from the start, without
// the exact shortcuts that bestAssignment takes first (a week without split
// runs, a whole optimum of the relaxation). Gives the same split totals; the
// assignment may be another one of equal rank.
BestAssignment bestAssignmentByBranchAndBound(int offDaysPerRun,
                                              const std::array<Count, 7>& offByDay);
