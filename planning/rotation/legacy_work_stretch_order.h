#pragma once

#include <span>
#include <vector>

#include "core/count.h"

// The legacy order of the rotation: the engine the rotation was first
// written with, for the work-stretch limit alone. It stays for the cycles it
// gives, which are those the rotation has always printed under that limit:
// the type model of rotation_types.h decides the same weeks the same way
// (both tests are exact) but orders most of their lines differently, so the
// rotation asks this engine whenever no rule but the work-stretch limit can
// bind, and the type model for every other rule (rotation.cpp). Its exact
// test is legacy_work_stretch_cycle.h.
//
//   const LegacyWorkStretchOrder o = legacyWorkStretchOrder(3, lineCount, 6);

namespace planning {

struct LegacyWorkStretchOrder {
  std::vector<int> codes;       // the cycle, as pattern codes
  int smallestMaxWorkDays = 0;  // the smallest limit some order keeps; 0 without lines
};

// Orders the lines, lineCount[i] of pattern pattern_codes::all(offDaysPerRun)[i],
// into a cycle with no work stretch over maxWorkDays (at least 1) or, when no
// order keeps it, over the smallest limit that one keeps; among those orders
// one with the weekend-off lines spread evenly round the cycle.
LegacyWorkStretchOrder legacyWorkStretchOrder(int offDaysPerRun, std::span<const Count> lineCount,
                                              int maxWorkDays);

}  // namespace planning
