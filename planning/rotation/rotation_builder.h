#pragma once

#include <vector>

#include "planning/rotation/rotation_types.h"
#include "planning/rules/labour_rules.h"

// Builds a rotation under the block rules line by line, aiming its
// weekend-off lines at a weekend rule, and the exhaustive search that
// settles the weekend rule on small weeks.

namespace planning {

// The lines of one start type and one end type (and so one weekend: a line
// has Sa and Su off exactly when it ends with two days off or more).
struct LineGroup {
  int start = 0;
  int end = 0;
  bool weekend = false;
  Count left = 0;
  std::vector<LineKind> kinds;
};

std::vector<TypedLines> typedLinesOf(const std::vector<LineGroup>& groups);

// Orders every line of the groups into a cycle with every junction allowed;
// the lines must close into one (closesIntoCycle). Each line placed leaves
// the rest able to close, which the test decides exactly, so the cycle
// always closes. The weekend-off lines are spaced as evenly as the lines
// allow that, and each one before the aim's window would miss it; the aim
// is met when the lines allow it often, not always. The same groups give
// the same cycle.
std::vector<int> buildCycle(const Junctions& junctions, std::vector<LineGroup> groups,
                            const WeekendRule& aim);

enum class SearchOutcome {
  Found,        // an order that meets the rules: the one given
  None,         // every order was tried: none meets them
  OutOfBudget,  // the search stopped before it had tried every order
};

struct SearchResult {
  SearchOutcome outcome = SearchOutcome::None;
  std::vector<int> codes;
};

// Tries every order of the groups' lines, lines of one group taken as one,
// for one that meets the junctions and the weekend rule (given), up to
// `budget` steps.
SearchResult searchCycle(const Junctions& junctions, std::vector<LineGroup> groups,
                         const WeekendRule& rule, long budget);

}  // namespace planning
