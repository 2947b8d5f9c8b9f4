#pragma once

#include <array>
#include <span>

#include "core/count.h"
#include "planning/assignment/best_assignment.h"

// The exact best assignment: the best days-off assignment and the fewest
// split runs without a general solver, and the floors under the fewest split
// runs that the search of the nearest weeks bounds regions of weeks with. Its
// parts are exact_tables.h, most_consecutive.h (the first step),
// second_step_bounds.h and second_step_simplex.h (the second).

namespace planning {

// The best days-off assignment without a general solver, for counts already
// checked (whole runs, no day off more often than there are runs): the most
// runs with consecutive days off from a difference-constraint system, then
// the fewest of the second class by an exact simplex in whole numbers. Fills
// out (patterns and both totals) and gives back true, or gives back false,
// taking nothing, for counts whose second step ends on a vertex that is not
// whole. Allocates nothing.
bool exactBestAssignment(int offDaysPerRun, const std::array<Count, 7>& offByDay, Count runCount,
                         BestAssignment& out);

// The first step alone: the fewest split runs (the runs that the most runs
// with consecutive days off leave), for counts already checked. Gives back
// false, taking nothing, when the method finds no total. No layout and no
// simplex: a fraction of a microsecond.
bool exactFewestSplitRuns(int offDaysPerRun, const std::array<Count, 7>& offByDay, Count runCount,
                          Count& splitRuns);

// A floor under the fewest split runs that holds for all counts of a
// variant: splitRuns >= perRun * runCount + the sum over the days of
// perDay[d] * offByDay[d], with perDay[d] -1, 0 or 1. There is one for each
// least set of the intervals the first step bounds that holds every start
// of a consecutive pattern (each bounds the most consecutive runs from
// above); at least one of them meets the fewest split runs for nearly every
// count. The search of the nearest weeks bounds whole regions of weeks with
// them.
struct SplitRunsFloor {
  int perRun = 0;
  std::array<int, 7> perDay{};
};

// The floors of a variant with two or three days off per run.
std::span<const SplitRunsFloor> splitRunsFloors(int offDaysPerRun);

}  // namespace planning
