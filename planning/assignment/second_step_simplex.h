#pragma once

#include <array>
#include <optional>

#include "planning/assignment/best_assignment.h"
#include "planning/assignment/exact_tables.h"

// The second step of the exact best assignment: the fewest runs of the
// second class among the assignments with the most consecutive runs, by the
// simplex method on their linear program in whole numbers, started from the
// first step's assignment.

namespace planning::exact::simplex {

// The assignment of the optimal vertex when it is whole and the method
// reaches it; nullopt for a vertex that is not whole and for anything the
// method does not reach (the solver takes those).
std::optional<BestAssignment> fewestSecond(const Tables& t, const std::array<Count, kDays>& off,
                                           long mostConsecutive, const BestAssignment& known);

}  // namespace planning::exact::simplex
