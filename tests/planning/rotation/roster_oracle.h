#pragma once

#include <array>
#include <vector>

#include "core/count.h"
#include "core/week.h"
#include "planning/rotation/cycle_walk.h"

// Rosters by integer programming (CBC) over places round the cycle and
// nothing of the planner's: x(p, k) = 1 when place p holds a line of
// pattern k; one line per place; a line of k at place p followed at p + 1
// by one that may follow it (cycle_walk's reading of the junction); every
// window of B places from each place (round the cycle as often as needed)
// holding A weekend-off lines; only patterns whose own days keep the
// rules; and what the question asks of the lines. Place 0 holds a
// weekend-off line under a weekend rule (any cycle turned round does). The
// ranks (runs, split runs, second class) are minimized one after another.
namespace planning::roster_oracle {

enum class Outcome { Found, None, Unknown };

struct Answer {
  Outcome outcome = Outcome::Unknown;
  long runs = 0;
  long split = 0;
  long second = 0;
};

// Whether the lines (codes, in any order) go round within the rules.
Outcome orderExists(const std::vector<int>& lines, const cycle_walk::Rules& rules, double seconds);

// The best roster whose days off per day are `off`.
Answer rosterOfRuns(int offDays, const std::array<Count, 7>& off, const cycle_walk::Rules& rules,
                    double seconds);

// The best roster of fewest..most runs whose work covers `need`.
Answer cover(int offDays, const Week& need, const cycle_walk::Rules& rules, int fewest, int most,
             double seconds);

}  // namespace planning::roster_oracle
