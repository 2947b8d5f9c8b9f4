#pragma once

#include <span>
#include <vector>

#include "core/count.h"
#include "planning/rules/labour_rules.h"
#include "planning/rules/cycle_check.h"

namespace planning {

// A rotating roster: the full-week lines of a week ordered into a cycle that
// every operator works round, one line a week, the line after the last being
// the first again. A block is a maximal run of consecutive work days (a work
// stretch) or of days off, followed through the week's end into the next
// line of the cycle; as every line has both, a block spans at most two
// lines. The rules bound the blocks and ask for weekends off (Sa and Su) in
// every so many consecutive lines of the cycle.

// Whether an order meets every rule.
enum class OrderVerdict {
  Feasible,    // one does: the order given
  ProvenNone,  // none does, proven
  NoneFound,   // none was found, and none is not proven: the order given is the best found
};

// The rules a rotation takes, each of which can be left out.
enum class RotationRule {
  MinWorkDays,
  MaxWorkDays,
  MinDaysOff,
  MaxDaysOff,
  WeekendsOff,
};

// Whether an order meets every other rule of those asked.
struct RuleConflict {
  RotationRule rule = RotationRule::MaxWorkDays;
  OrderVerdict withoutIt = OrderVerdict::Feasible;
};

// How a line breaks a rule by its own days.
enum class LineFault {
  InnerWorkTooLong,   // a work stretch between two of its days off over maxWorkDays
  InnerWorkTooShort,  // one under minWorkDays
  InnerOffTooLong,    // days off between two of its work days over maxDaysOff
  InnerOffTooShort,   // under minDaysOff
  StartJoinsNoLine,   // no other line of the week may come before it
  EndJoinsNoLine,     // no other line of the week may come after it
};

struct FaultyLine {
  int code = 0;  // its pattern code
  LineFault fault = LineFault::InnerWorkTooLong;
};

// How far the order given falls short of the rules; all zero when it meets
// them.
struct RotationShortfall {
  int workDaysOver = 0;   // its longest work stretch over maxWorkDays
  int workDaysUnder = 0;  // minWorkDays over its shortest work stretch
  int daysOffOver = 0;    // its longest block of days off over maxDaysOff
  int daysOffUnder = 0;   // minDaysOff over its shortest block of days off
  int weekendsShort = 0;  // weekend-off lines its worst window lacks
};

struct Rotation {
  std::vector<int> codes;  // the lines in cycle order, as pattern codes
  LabourRules rules;       // the rules asked for
  int maxWorkDays = 0;     // the limit asked for (rules.blocks.maxWorkDays)
  OrderVerdict verdict = OrderVerdict::Feasible;
  bool feasible = true;  // verdict == Feasible
  // The smallest work-stretch limit (1..14) at which an order meets every
  // other rule; 0 without lines, or when none does at any limit. Proven
  // when every smaller limit is proven to have no such order; otherwise it
  // is the smallest at which one was found.
  int smallestMaxWorkDays = 0;
  bool smallestMaxWorkDaysProven = true;
  int longestStretch = 0;         // the longest work stretch of this order; 0 without lines
  std::vector<int> weekendLines;  // positions (1 = first) of the lines with Sa and Su off
  // The most weeks from one weekend-off line to the next round the cycle (the
  // cycle's length with one such line); 0 without any.
  int largestWeekendGap = 0;
  CycleFigures figures;  // this order's, walked day by day
  RotationShortfall shortfall;
  // For every rule asked (the work-stretch limit always; the others when
  // they bound anything: a minimum over 1, a maximum of days off under 14, a
  // weekend rule), whether an order meets the others; all Feasible when the
  // verdict is.
  std::vector<RuleConflict> withoutRule;
  // The lines whose own days break a rule, by pattern, one entry a fault.
  std::vector<FaultyLine> faultyLines;
};

// Orders the lines, lineCount[i] of pattern pattern_codes::all(offDaysPerRun)[i],
// into a cycle that meets the rules when one does. When none is found, the
// order given is the best one found: one that meets every rule but the
// weekend one when there is such, else one that keeps every other block rule
// at the smallest work-stretch limit that allows it, else one that keeps
// the smallest work-stretch limit of all. Orders within the rules spread the
// weekend-off lines round the cycle. The same lines give the same order;
// with no rule but the work-stretch limit (the defaults), the order is the
// one that limit alone has always given.
Rotation rotate(int offDaysPerRun, std::span<const Count> lineCount, const LabourRules& rules);

// The same with the work-stretch limit (at least 1) as the only rule.
Rotation rotate(int offDaysPerRun, std::span<const Count> lineCount, int maxWorkDays);

// The longest work stretch of a cycle of lines given as pattern codes; 0 for
// no lines.
int longestStretch(std::span<const int> codes);

}  // namespace planning
