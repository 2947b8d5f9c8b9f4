#include "planning/assignment/best_assignment.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "core/fault.h"
#include "core/pattern_codes.h"
#include "planning/assignment/exact_best.h"
#include "planning/assignment/optimal_face.h"
#include "planning/assignment/pattern_program.h"
#include "planning/assignment/program_branch_and_bound.h"
#include "planning/assignment/ranked_programs.h"

namespace planning {

namespace {

using pattern_codes::Split;

using ranked::ProgramKind;

// The integer program of the counts: one whole variable per pattern, one
// equation per day, the split runs ranked first, the second class next and
// the weekend-off runs, the most of them, last (ranked_programs.h).
PatternProgram program(int offDaysPerRun, const std::array<Count, 7>& offByDay) {
  ranked::RightHandSide b{};
  std::copy(offByDay.begin(), offByDay.end(), b.begin());
  return ranked::patternProgramOf(ranked::rankedProgram(offDaysPerRun, ProgramKind::Best), b);
}

// The number of runs, after checking that the counts can make whole runs.
Count runCountOf(int offDaysPerRun, const std::array<Count, 7>& offByDay) {
  if (offDaysPerRun != 2 && offDaysPerRun != 3) pattern_codes::all(offDaysPerRun);  // refuses it
  std::int64_t total = 0;
  for (Count c : offByDay) {
    if (c < 0) throw InternalError("a negative days-off count");
    total += c;
  }
  if (total % offDaysPerRun != 0) throw InternalError("days off do not make whole runs");
  const Count runCount = static_cast<Count>(total / offDaysPerRun);
  for (Count c : offByDay) {
    if (c > runCount) throw InternalError("more runs off on a day than there are runs");
  }
  return runCount;
}

// Checks the assignment against the counts and totals its split classes.
void total(int offDaysPerRun, const std::array<Count, 7>& offByDay, BestAssignment& best) {
  const auto codes = pattern_codes::all(offDaysPerRun);
  std::array<Count, 7> off{};
  for (std::size_t j = 0; j < codes.size(); ++j) {
    const Count runs = best.patternCount[j];
    for (int d = 1; d <= 7; ++d) {
      if (pattern_codes::holdsDay(codes[j], d)) off[d - 1] += runs;
    }
    const Split s = pattern_codes::splitOf(codes[j], offDaysPerRun);
    if (s != Split::None) best.splitRuns += runs;
    if (s == Split::Second) best.splitCount2 += runs;
  }
  if (off != offByDay) throw InternalError("the days-off assignment does not meet the counts");
}

// The assignment of a program's solution, checked against the counts.
BestAssignment assignmentOf(int offDaysPerRun, const std::array<Count, 7>& offByDay,
                            const std::optional<ProgramSolution>& s) {
  if (!s) throw InternalError("no days-off assignment meets these counts");
  BestAssignment best;
  best.patternCount = s->count;
  total(offDaysPerRun, offByDay, best);
  return best;
}

}  // namespace

BestAssignment bestAssignment(int offDaysPerRun, const std::array<Count, 7>& offByDay) {
  const Count runCount = runCountOf(offDaysPerRun, offByDay);
  face::RightHandSide b{};
  std::copy(offByDay.begin(), offByDay.end(), b.begin());
  if (const std::optional<face::Settled> s =
          face::settle(ranked::rankedProgram(offDaysPerRun, ProgramKind::Best), b)) {
    BestAssignment best;
    best.patternCount = s->count;
    best.splitRuns = static_cast<Count>(s->value[0]);
    best.splitCount2 = static_cast<Count>(s->value[1]);
    return best;
  }
  // The program, started from the exact method's assignment when it has one
  // (the fewest split runs and of the second class, the weekend-off runs
  // still to rank).
  BestAssignment start;
  const bool started = exactBestAssignment(offDaysPerRun, offByDay, runCount, start);
  return assignmentOf(offDaysPerRun, offByDay,
                      solvePatternProgram(program(offDaysPerRun, offByDay),
                                          started ? &start.patternCount : nullptr));
}

Count fewestSplitRuns(int offDaysPerRun, const std::array<Count, 7>& offByDay) {
  const Count runCount = runCountOf(offDaysPerRun, offByDay);
  Count splitRuns = 0;
  if (exactFewestSplitRuns(offDaysPerRun, offByDay, runCount, splitRuns)) return splitRuns;
  return bestAssignment(offDaysPerRun, offByDay).splitRuns;
}

BestAssignment bestAssignmentByBranchAndBound(int offDaysPerRun,
                                              const std::array<Count, 7>& offByDay) {
  runCountOf(offDaysPerRun, offByDay);
  return assignmentOf(offDaysPerRun, offByDay, branchAndBound(program(offDaysPerRun, offByDay)));
}

}  // namespace planning
