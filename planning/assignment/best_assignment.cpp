#include "planning/assignment/best_assignment.h"

#include <cstdint>
#include <optional>

#include "core/fault.h"
#include "core/pattern_codes.h"
#include "planning/assignment/exact_best.h"
#include "planning/assignment/pattern_program.h"
#include "planning/assignment/program_branch_and_bound.h"

namespace planning {

namespace {

using pattern_codes::Split;

// The integer program of the counts: one whole variable per pattern, one
// equation per day, the split runs ranked first and the second class next.
PatternProgram program(int offDaysPerRun, const std::array<Count, 7>& offByDay) {
  const auto codes = pattern_codes::all(offDaysPerRun);
  PatternProgram p(offDaysPerRun);
  for (int d = 0; d < 7; ++d) {
    PatternRow& row = p.addRow(RowSense::Equal, offByDay[static_cast<std::size_t>(d)]);
    for (std::size_t j = 0; j < codes.size(); ++j)
      row[j] = pattern_codes::holdsDay(codes[j], d + 1) ? 1 : 0;
  }
  PatternRow& split = p.addLevel();
  PatternRow& second = p.addLevel();
  for (std::size_t j = 0; j < codes.size(); ++j) {
    const Split s = pattern_codes::splitOf(codes[j], offDaysPerRun);
    split[j] = s != Split::None ? 1 : 0;
    second[j] = s == Split::Second ? 1 : 0;
  }
  return p;
}

// The number of runs, after checking that the counts can make whole runs.
Count runCountOf(int offDaysPerRun, const std::array<Count, 7>& offByDay) {
  pattern_codes::all(offDaysPerRun);  // refuses any other number of days off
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
  BestAssignment best;
  if (exactBestAssignment(offDaysPerRun, offByDay, runCount, best)) return best;
  return assignmentOf(offDaysPerRun, offByDay,
                      solvePatternProgram(program(offDaysPerRun, offByDay)));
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
