#pragma once

#include <span>

#include "planning/rules/labour_rules.h"

namespace planning {

// The figures of a rotation read by walking its days one by one round the
// cycle, without the shapes of its lines: the check that every order the
// rotation gives is what it claims to be.

struct CycleFigures {
  int longestWork = 0;   // the longest block of consecutive work days
  int shortestWork = 0;  // the shortest
  int longestOff = 0;    // the longest block of consecutive days off
  int shortestOff = 0;   // the shortest
  // The fewest weekend-off lines (Sa and Su off) in any `weeks` consecutive
  // lines of the cycle, counted round it as often as the window needs; 0
  // when no window is asked for.
  int fewestWeekendsOff = 0;
};

// The figures of a cycle of lines given as pattern codes (all zero for no
// lines), with the weekend window of windowWeeks lines (0 for none).
CycleFigures walkCycle(std::span<const int> codes, int windowWeeks);

// Whether the figures meet every rule.
bool meetsRules(const CycleFigures& figures, const LabourRules& rules);

}  // namespace planning
