#pragma once

#include <span>
#include <vector>

#include "core/count.h"

namespace planning {

// The rotation when the only rule that can bind is the longest work
// stretch: the exact test and the order as they stand since the rotation
// was first written (the comment atop work_stretch_rotation.cpp has the
// proof). Rules on days off or shorter work stretches, or on weekends off,
// go through the type model of rotation_types.h instead.

struct WorkStretchRotation {
  std::vector<int> codes;       // the cycle, as pattern codes
  int smallestMaxWorkDays = 0;  // the smallest limit some order keeps; 0 without lines
};

// Orders the lines, lineCount[i] of pattern pattern_codes::all(offDaysPerRun)[i],
// into a cycle with no work stretch over maxWorkDays (at least 1) or, when no
// order keeps it, over the smallest limit that one keeps; among those orders
// one with the weekend-off lines spread evenly round the cycle.
WorkStretchRotation workStretchRotation(int offDaysPerRun, std::span<const Count> lineCount,
                                        int maxWorkDays);

}  // namespace planning
