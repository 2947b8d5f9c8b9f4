#pragma once

#include <optional>

#include "planning/assignment/pattern_counts.h"
#include "planning/assignment/pattern_program.h"

// The branch and bound of the pattern programs: the best whole assignment of
// a program whose relaxation's optimal vertex is not whole, over the exact
// simplex (exact_simplex.h), every bound and value exact.
//
//   std::optional<ProgramSolution> s = branchAndBound(program);

namespace planning {

// The best whole assignment of the program, the costs ranked; nothing when no
// whole assignment meets the rows. `start`, when given, is a whole assignment
// known to meet the rows, the first held best. Deterministic: the same
// program gives the same assignment. For programs whose rows bound the runs
// of every pattern (an equation over the days, or over all runs, does); a
// relaxation the simplex leaves unsettled is an InternalError.
std::optional<ProgramSolution> branchAndBound(const PatternProgram& program,
                                              const PatternCounts* start = nullptr);

}  // namespace planning
