#pragma once

#include <array>

#include "core/count.h"
#include "planning/assignment/best_assignment.h"

namespace planning {

// The solver-free best assignment as it was first written (Bellman-Ford on
// every total, then the simplex from the first step's basis), kept unchanged
// so that the faster method can be held to it assignment for assignment. It
// shares no code with that method: it works out the patterns and their split
// classes itself, from their definition, rather than from core/pattern_codes.
// Same arguments and results as exactBestAssignment.
bool referenceBestAssignment(int offDaysPerRun, const std::array<Count, 7>& offByDay,
                             Count runCount, BestAssignment& out);

}  // namespace planning
