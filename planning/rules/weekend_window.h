#pragma once

#include <span>

#include "core/count.h"
#include "planning/rules/labour_rules.h"

// The weekend rule applied to lines and runs: the weekend-off runs it asks
// of a week, and whether the windows of a cycle hold enough weekend-off
// lines, told from their places (for the orders the rotation builds) and
// counted line by line (for the walk that checks every order given).
//
//   const Count need = weekendRunsNeeded(rule, runCount);
//   if (!windowsHold(places, lines, rule)) ...

namespace planning {

// The runs with Saturday and Sunday both off that a week of runCount runs
// needs for the rule: ceil(weekends * runCount / weeks), so that every
// operator, taking the lines in turn, has the weekend off often enough. 0
// when no rule is given.
Count weekendRunsNeeded(const WeekendRule& rule, Count runCount);

// Whether every `rule.weeks` consecutive places of a cycle of `lines` lines
// (counted round it as often as needed) hold at least `rule.weekends` of the
// weekend-off lines at the ascending places `at`; true when no rule is given.
bool windowsHold(std::span<const long> at, long lines, const WeekendRule& rule);

// The fewest weekend-off lines (Sa and Su off) in any window of `weeks`
// consecutive lines of a cycle of pattern codes, starting at any line and
// going round the cycle as often as it needs, read from the codes' days.
int fewestWeekendsInWindow(std::span<const int> codes, int weeks);

}  // namespace planning
