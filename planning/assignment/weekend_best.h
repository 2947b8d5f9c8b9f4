#pragma once

#include <array>
#include <vector>

#include "core/count.h"
#include "planning/assignment/best_assignment.h"
#include "planning/rules/labour_rules.h"
#include "planning/rules/weekend_window.h"

// The best assignment of a week's days off under the weekend rule, and what
// each further weekend off costs.
//
//   const Count need = weekendRunsNeeded(rule, runCount);
//   WeekendBest b = weekendBest(3, offByDay, need, bestAssignment(3, offByDay));
//   if (!b.reached) ... b.most ...

namespace planning {

// The most runs with the weekend off that any assignment of these days-off
// counts has (counts as bestAssignment takes them).
Count mostWeekendsOff(int offDaysPerRun, const std::array<Count, 7>& offByDay);

struct WeekendBest {
  Count needed = 0;      // the weekend-off runs the rule asks for
  Count most = 0;        // the most any assignment of the counts has
  bool reached = false;  // needed <= most; else best is not filled
  // Among the assignments with at least `needed` weekend-off runs, the one
  // with the fewest split runs, then the fewest of the second class.
  BestAssignment best;
  Count weekendsOff = 0;  // the weekend-off runs of best
  // Settled by the branch and bound, the relaxation's vertex not whole.
  bool byBranchAndBound = false;
};

// The best assignment with at least `needed` runs with the weekend off.
// `plain` is bestAssignment(offDaysPerRun, offByDay): when it already has
// enough, it is the answer.
WeekendBest weekendBest(int offDaysPerRun, const std::array<Count, 7>& offByDay, Count needed,
                        const BestAssignment& plain);

// For each count w of weekend-off runs from `from` up to the most, the fewest
// split runs of an assignment with at least w of them: a function that never
// falls, given by its corners. Between two corners it changes linearly and
// is whole at every w.
struct TradeOffPoint {
  Count weekendsOff = 0;
  Count splitRuns = 0;
};

struct WeekendTradeOff {
  std::vector<TradeOffPoint>
      corners;  // by weekendsOff, ascending; the first at `from`, the last at the most

  // The fewest split runs with at least w weekend-off runs, for w between
  // the first corner and the last.
  Count splitRunsAt(Count w) const;
};

// from is at most mostWeekendsOff(offDaysPerRun, offByDay); the best
// assignment's own weekend-off runs is where the explanation starts.
WeekendTradeOff weekendTradeOff(int offDaysPerRun, const std::array<Count, 7>& offByDay,
                                Count from);

}  // namespace planning
