#include "planning/assignment/exact_best.h"

#include <optional>

#include "core/pattern_codes.h"
#include "planning/assignment/exact_tables.h"
#include "planning/assignment/most_consecutive.h"
#include "planning/assignment/second_step_bounds.h"
#include "planning/assignment/second_step_simplex.h"

namespace planning {

// The exact method without a solver, in two steps. First the most runs with
// consecutive days off and an assignment that has them (most_consecutive.cpp
// has the method and its proof): every assignment with the fewest split runs
// has that many.
//
// Then the fewest runs of the second class among the assignments with the
// most consecutive runs: the linear program of the counts (one equation per
// day, one more holding the consecutive runs at T*) solved by the simplex
// method from the basis of the first step's assignment, in whole numbers.
// Often that assignment is already the optimum: a few dual solutions, the
// ones the simplex most often ends on, bound the second class from below, and
// when one of them meets the assignment's count (and its columns are a basis,
// so the simplex would start there) the simplex is not run, for it would end
// where it starts.
bool exactBestAssignment(int offDaysPerRun, const std::array<Count, 7>& offByDay, Count runCount,
                         BestAssignment& out) {
  if (runCount > exact::kMaxRunCount) return false;
  const exact::Tables& t = exact::tablesOf(offDaysPerRun);
  const auto first = exact::consecutive::fewestSplits(t, offByDay, runCount);
  if (!first) return false;
  const BestAssignment& found = first->assignment;
  // The simplex started from an assignment that is already optimal ends on
  // it (every step it could take keeps the vertex), so a dual bound that the
  // assignment meets, with the assignment's columns a basis, settles it.
  if (exact::settled::secondIsFewest(offDaysPerRun, offByDay, found) ||
      (exact::settled::secondMeetsDualBound(t, offByDay, first->mostConsecutiveRuns, found) &&
       exact::settled::supportIndependent(t, found))) {
    out = found;
    return true;
  }
  const auto fewest = exact::simplex::fewestSecond(t, offByDay, first->mostConsecutiveRuns, found);
  if (!fewest || fewest->splitRuns != found.splitRuns) return false;
  out = *fewest;
  return true;
}

bool exactFewestSplitRuns(int offDaysPerRun, const std::array<Count, 7>& offByDay, Count runCount,
                          Count& splitRuns) {
  if (runCount > exact::kMaxRunCount) return false;
  // Every run the most consecutive runs leave is split (the leftover laid out
  // has no consecutive run, see fewestSplits).
  const auto most =
      exact::consecutive::mostConsecutive(exact::tablesOf(offDaysPerRun), offByDay, runCount);
  if (!most) return false;
  splitRuns = static_cast<Count>(runCount - most->total);
  return true;
}

std::span<const SplitRunsFloor> splitRunsFloors(int offDaysPerRun) {
  pattern_codes::all(offDaysPerRun);  // refuses any other number of days off
  const exact::Tables& t = exact::tablesOf(offDaysPerRun);
  return {t.floors.data(), static_cast<std::size_t>(t.coverCount)};
}

}  // namespace planning
