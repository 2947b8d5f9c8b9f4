#pragma once

#include <array>
#include <vector>

#include "planning/assignment/pattern_counts.h"

// The roster lines of a week: one line per full-week run, its days off
// marked, made from the runs per pattern.
//
//   rosterLines(3, best.patternCount, lines);

namespace planning {

// One line of a roster: the week of one full-week run.
struct RosterLine {
  int pattern = 0;            // its days-off pattern code
  std::array<bool, 7> off{};  // off[d - 1]: day d (1 = Mo .. 7 = Su) is a day off
};

// The roster lines of pattern counts: one line per run, the runs of a pattern
// next to one another, the patterns in ascending code order. Replaces the
// contents of lines, whose room is kept from one week to the next.
void rosterLines(int offDaysPerRun, const PatternCounts& counts, std::vector<RosterLine>& lines);

// The line of a pattern code.
RosterLine rosterLineOf(int pattern);

}  // namespace planning
