#pragma once

#include <span>
#include <vector>

#include "core/count.h"

// A rotating roster: the full-week lines of a week ordered into a cycle that
// every operator works round, one line a week, the line after the last being
// the first again. A work stretch is a maximal run of consecutive work days,
// followed through the week's end into the next line of the cycle; as every
// line has days off, a stretch spans at most two lines.
struct Rotation {
  std::vector<int> codes;  // the lines in cycle order, as pattern codes
  int maxWorkDays = 0;     // the limit asked for
  // Whether some order keeps every stretch within maxWorkDays. When none
  // does, the order given is one of the orders with the smallest limit.
  bool feasible = true;
  int smallestMaxWorkDays = 0;    // the smallest limit some order keeps; 0 without lines
  int longestStretch = 0;         // the longest stretch of this order; 0 without lines
  std::vector<int> weekendLines;  // positions (1 = first) of the lines with Sa and Su off
  // The most weeks from one weekend-off line to the next round the cycle (the
  // cycle's length with one such line); 0 without any.
  int largestWeekendGap = 0;
};

// Orders the lines, lineCount[i] of pattern pattern_codes::all(offDaysPerRun)[i],
// into a cycle with no work stretch over maxWorkDays (at least 1), or, when no
// such order exists, with the smallest longest stretch that any order has.
// Among the orders within the limit it prefers one with the weekend-off lines
// spread evenly round the cycle. The same lines give the same order.
Rotation rotate(int offDaysPerRun, std::span<const Count> lineCount, int maxWorkDays);

// The longest work stretch of a cycle of lines given as pattern codes; 0 for
// no lines.
int longestStretch(std::span<const int> codes);
