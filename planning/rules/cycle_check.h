#pragma once

#include <span>

#include "planning/rules/labour_rules.h"

// The rules applied to a whole cycle of lines: its figures read by walking
// its days one by one round the cycle, without the shapes of its lines (the
// check that every order the rotation gives is what it claims to be),
// whether they meet the rules, and by how much they fall short.
//
//   const CycleFigures f = walkCycle(codes, rules.weekendsOff.weeks);
//   if (!meetsRules(f, rules)) ... shortfallOf(f, rules) ...

namespace planning {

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

// How far a cycle falls short of the rules; all zero when it meets them.
struct CycleShortfall {
  int workDaysOver = 0;   // its longest work stretch over maxWorkDays
  int workDaysUnder = 0;  // minWorkDays over its shortest work stretch
  int daysOffOver = 0;    // its longest block of days off over maxDaysOff
  int daysOffUnder = 0;   // minDaysOff over its shortest block of days off
  int weekendsShort = 0;  // weekend-off lines its worst window lacks

  bool operator==(const CycleShortfall&) const = default;
};

CycleShortfall shortfallOf(const CycleFigures& figures, const LabourRules& rules);

// Whether the figures meet every rule: they fall short by nothing.
bool meetsRules(const CycleFigures& figures, const LabourRules& rules);

}  // namespace planning
