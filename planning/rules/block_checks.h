#pragma once

#include <span>
#include <vector>

#include "core/count.h"
#include "planning/rules/labour_rules.h"
#include "planning/rules/line_shape.h"

// The block rules applied to days: whether a whole block (a stretch of work
// days or of days off) is within its bounds, whether the block that ends one
// line and the one that starts the next make a junction within them, whether
// a line's inner blocks are, and which lines of a week break a rule by their
// own days.
//
//   if (!junctionMeetsRules(lineShapeOf(a).last, lineShapeOf(b).first, rules.blocks)) ...

namespace planning {

// Whether a whole block is within the bounds of its kind.
bool blockMeetsRules(const DayBlock& block, const BlockRules& rules);

// Whether a block that ends one line and one that starts the next meet the
// rules: one block of their joined length when they are of one kind, two
// whole blocks each within its bounds when they are not.
bool junctionMeetsRules(const DayBlock& end, const DayBlock& start, const BlockRules& rules);

// Whether the blocks inside a line (neither its first nor its last) meet the
// rules: no neighbour changes them.
bool innerBlocksMeetRules(const LineShape& shape, const BlockRules& rules);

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

// The lines of a week, counts[i] of the pattern codes[i], whose own days
// break a rule: one entry a fault, by line in the order given, by fault in
// the order of LineFault. A line may stand before or after any other line of
// the week, itself included when the week has it twice or it is the only
// line.
std::vector<FaultyLine> faultyLinesOf(std::span<const int> codes, std::span<const Count> counts,
                                      const BlockRules& rules);

}  // namespace planning
