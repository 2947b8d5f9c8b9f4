#pragma once

#include <array>

#include "core/count.h"
#include "core/week.h"
#include "planning/assignment/best_assignment.h"
#include "planning/rules/labour_rules.h"

// The full cover of a week: the fewest full-week runs that leave no work
// uncovered on any day, each run working every day but its days off, and
// their days off chosen as the best assignment chooses them.
//
//   const Cover c = fullCover(3, {20, 5, 5, 5, 5, 0, 0}, rules.weekendsOff);
//   if (c.exists) ... c.runCount, c.spare ...

namespace planning {

struct Cover {
  // False only under a weekend rule that no number of runs meets: some work
  // on Saturday or Sunday while the rule asks for the weekend off in every
  // week. Nothing else is filled then.
  bool exists = true;
  Count runCount = 0;               // the fewest runs N
  Count weekendsNeeded = 0;         // the weekend-off runs the rule asks of N runs (0: no rule)
  Count weekendsOff = 0;            // those of the assignment
  std::array<Count, 7> offByDay{};  // runs with Mo..Su off
  std::array<Count, 7> spare{};     // runs at work beyond the need, Mo..Su
  // The patterns: among the assignments of N runs that cover every day (and
  // meet the rule), the fewest split runs, then the fewest of the second
  // class.
  BestAssignment best;
  // Settled by the branch and bound, the relaxation's vertex not whole.
  bool byBranchAndBound = false;
};

// need[0..6] is the work of Mo..Su as typed (0 or more); offDaysPerRun is 3
// (runs of four days) or 2 (five days). A week with no work has no runs.
Cover fullCover(int offDaysPerRun, const Week& need, const WeekendRule& rule);

}  // namespace planning
