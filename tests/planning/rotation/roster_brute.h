#pragma once

#include <array>
#include <optional>
#include <vector>

#include "core/count.h"
#include "core/week.h"
#include "planning/rotation/cycle_walk.h"

// Trying every roster of a few lines: every multiset of days-off patterns
// a question allows and every order of each, walked day by day
// (cycle_walk.h), with nothing of the planner's. Rosters are ranked by
// their runs, then their split runs, then those of the second class.
namespace planning::roster_brute {

struct Rank {
  long runs = 0;
  long split = 0;
  long second = 0;

  auto operator<=>(const Rank&) const = default;
};

// Whether some order of the lines keeps the rules.
bool someOrderKeeps(std::vector<int> lines, const cycle_walk::Rules& rules);

// The best roster whose days off per day are `off` (offDays per run);
// nothing when none keeps the rules.
std::optional<Rank> rosterOfRuns(int offDays, const std::array<Count, 7>& off,
                                 const cycle_walk::Rules& rules);

// The best roster of fewest..most runs whose work covers `need`; nothing
// when none does.
std::optional<Rank> cover(int offDays, const Week& need, const cycle_walk::Rules& rules, int fewest,
                          int most);

}  // namespace planning::roster_brute
