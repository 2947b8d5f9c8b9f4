#pragma once

#include <span>
#include <vector>

#include "core/count.h"
#include "planning/rules/block_checks.h"
#include "planning/rules/cycle_check.h"
#include "planning/rules/labour_rules.h"

// A rotating roster: the full-week lines of a week ordered into a cycle that
// every operator works round, one line a week, the line after the last being
// the first again, with the verdict on the labour rules. A block is a maximal
// run of consecutive work days (a work stretch) or of days off, followed
// through the week's end into the next line of the cycle; as every line has
// both, a block spans at most two lines. The rules bound the blocks and ask
// for weekends off (Sa and Su) in every so many consecutive lines of the
// cycle.
//
//   const Rotation r = rotate(3, lineCount, rules);
//   if (!r.feasible()) ... r.smallestMaxWorkDays ... r.shortfall ...

namespace planning {

// Whether an order meets every rule.
enum class OrderVerdict {
  Feasible,    // one does: the order given
  ProvenNone,  // none does, proven
  NoneFound,   // none was found, and none is not proven: the order given is the best found
};

// Whether an order meets every other rule of those asked.
struct RuleConflict {
  LabourRule rule = LabourRule::MaxWorkDays;
  OrderVerdict withoutIt = OrderVerdict::Feasible;
};

// The order of a week's lines and the verdict on the rules it was asked to
// meet (the caller's: a rotation holds no copy of them).
struct Rotation {
  std::vector<int> codes;  // the lines in cycle order, as pattern codes
  OrderVerdict verdict = OrderVerdict::Feasible;
  // The smallest work-stretch limit (1..14) at which an order meets every
  // other rule; 0 without lines, or when none does at any limit. Proven
  // when every smaller limit is proven to have no such order; otherwise it
  // is the smallest at which one was found.
  int smallestMaxWorkDays = 0;
  bool smallestMaxWorkDaysProven = true;
  std::vector<int> weekendLines;  // positions (1 = first) of the lines with Sa and Su off
  // The most weeks from one weekend-off line to the next round the cycle (the
  // cycle's length with one such line); 0 without any.
  int largestWeekendGap = 0;
  // This order's figures, walked day by day: figures.longestWork is its
  // longest work stretch (0 without lines).
  CycleFigures figures;
  CycleShortfall shortfall;
  // For every rule that binds (rulesThatBind), whether an order meets the
  // others; all Feasible when the verdict is.
  std::vector<RuleConflict> withoutRule;
  // The lines whose own days break a rule, by pattern, one entry a fault.
  std::vector<FaultyLine> faultyLines;

  bool feasible() const { return verdict == OrderVerdict::Feasible; }
};

// Orders the lines, lineCount[i] of pattern pattern_codes::all(offDaysPerRun)[i],
// into a cycle that meets the rules when one does. When none is found, the
// order given is the best one found: one that meets every rule but the
// weekend one when there is such, else one that keeps every other block rule
// at the smallest work-stretch limit that allows it, else one that keeps
// the smallest work-stretch limit of all. Orders within the rules spread the
// weekend-off lines round the cycle. The same lines give the same order;
// with no rule but the work-stretch limit (the defaults), the order is the
// one that limit alone has always given (legacy_work_stretch_order.h).
Rotation rotate(int offDaysPerRun, std::span<const Count> lineCount, const LabourRules& rules);

// The same for lines known to go round in `order`, a cycle of them that
// keeps every rule (as a roster of the agreement gives it): that order is
// the one given, and the rest (the smallest limit, the lines that break a
// rule) is worked out as above.
Rotation rotateInOrder(int offDaysPerRun, std::span<const Count> lineCount,
                       const LabourRules& rules, std::vector<int> order);

}  // namespace planning
