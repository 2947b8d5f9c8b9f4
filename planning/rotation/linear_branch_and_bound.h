#pragma once

#include <functional>
#include <vector>

#include "planning/rotation/linear_program.h"

// The least cost over the whole points of a linear program, by branch and
// bound over its relaxation (linear_program.h), with rows added as the
// points found call for them and a check of every whole point by the
// caller, which may take it, cut it off or split the search round it.
//
// Why the answer is exact. A part of the search is left only when its
// relaxation is proven to have no point, or to have no point cheaper than
// the best whole point taken, both by multipliers checked in exact
// arithmetic; a split of a part into parts (a column at most floor(v) or
// at least floor(v) + 1, or the sides the caller gives) loses no whole
// point the caller would take; rows that are added hold at every such
// point. So when the search ends, no whole point it did not see is
// cheaper than the best it took, and when it took none there is none.
// What cannot be proven so (a relaxation that does not settle, a bound
// that rounding leaves unproven, more parts than the limit) leaves the
// answer unsettled, never wrong.
//
// Why a second branch and bound beside the assignment's
// (planning/assignment/program_branch_and_bound.h). That one works the
// pattern programs, a few dozen columns over seven day rows, in exact
// rational arithmetic from start to end, and every program it is given
// settles. The rotation's integer programs have thousands of columns
// (excursions by depth, arcs of the walk, places round the cycle) and rows
// added as whole points call for them; an exact simplex of that size is too
// slow, so this one pivots in doubles and proves only what it concludes,
// each bound and each infeasibility, by multipliers checked exactly, and
// hands the caller every whole point to take, cut off or split round.

namespace planning {

struct ColumnBound {
  int column = 0;
  long lower = 0;
  long upper = 0;
};

// One part of a split: bounds it tightens and rows it adds.
struct SearchBranch {
  std::vector<ColumnBound> bounds;
  std::vector<LinearRow> rows;
};

struct PointCheck {
  enum class Verdict {
    Take,    // the point is one the caller wants
    Cut,     // rows that hold at every point the caller wants cut it off
    Split,   // the branches hold every point the caller wants, none this one
    GiveUp,  // the caller cannot tell: the search cannot end settled
  };
  Verdict verdict = Verdict::Take;
  std::vector<LinearRow> rows;
  std::vector<SearchBranch> branches;
};

struct WholeLimits {
  long parts = 20000;  // relaxations solved
};

enum class WholeOutcome {
  Optimal,    // the point given is the cheapest the caller wants
  None,       // the caller wants no point of the program
  Unsettled,  // the search stopped before it could say: point is the best taken, if any
};

struct WholeResult {
  WholeOutcome outcome = WholeOutcome::None;
  bool found = false;
  std::vector<long> point;
  long value = 0;
  // The least cost any point the search did not rule out could have
  // (with Unsettled; the value itself when Optimal).
  long provenLower = 0;
  long parts = 0;
};

// Rows (each holding at every point the caller wants) that cut off a
// fractional point of the relaxation; none when it has nothing to add.
using RowSeparator = std::function<std::vector<LinearRow>(const std::vector<double>& value)>;
// The check of a whole point: every whole column whole (the others, held
// by no whole value, rounded; the check reads none of them).
using PointChecker = std::function<PointCheck(const std::vector<long>& point)>;

// `whole` marks the columns that must be whole; `floor` is a cost no point
// can be below (the search stops at a point that reaches it).
WholeResult searchWhole(const LinearProgram& program, const std::vector<bool>& whole,
                        const RowSeparator& separate, const PointChecker& check,
                        const WholeLimits& limits, long floor);

}  // namespace planning
