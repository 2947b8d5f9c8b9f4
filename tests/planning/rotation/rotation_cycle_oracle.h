#pragma once

#include <functional>
#include <vector>

#include "core/count.h"

namespace planning {

// An oracle for the rotation on weeks of any size, by integer programming
// (CBC) and nothing of the rotation's own: x(i, j) lines of kind i right
// before a line of kind j, only where mayFollow(i, j); every kind followed
// and preceded as often as it has lines; and, added as the solver's answers
// need them, for every set S of kinds that the answer leaves apart, a
// junction out of S. An order of the lines exists exactly when such an x
// exists: its support then joins the kinds, and the lines walk it as an
// Eulerian circuit.
bool cycleExists(const std::vector<int>& kinds, const std::vector<Count>& counts,
                 const std::function<bool(int, int)>& mayFollow);

}  // namespace planning
