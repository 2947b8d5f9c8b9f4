#pragma once

#include <array>
#include <optional>

#include "core/count.h"
#include "core/week.h"
#include "planning/assignment/pattern_program.h"

namespace planning {

// The answers under the labour rules worked out as integer programs by CBC
// alone, for the tests to hold the planner's methods to: each model is built
// here from the patterns and their classes, one whole variable per pattern,
// and its costs minimized one after another (each held at its least value
// for the next). Slow (milliseconds) and independent of the methods' code.
namespace rules_oracle {

struct Rank {
  long split = 0;
  long second = 0;
  // The most runs with the weekend off among the assignments of that rank
  // (filled by best and cover, which rank them third).
  long weekends = 0;
};

// The most runs with Saturday and Sunday off among the assignments of the
// days-off counts.
long mostWeekendsOff(int offDays, const std::array<Count, 7>& off);

// The fewest split runs, then the fewest of the second class, among the
// assignments with at least `weekends` weekend-off runs; nothing when none has
// that many.
std::optional<Rank> weekendBest(int offDays, const std::array<Count, 7>& off, long weekends);

// The fewest split runs alone among the assignments with at least `weekends`
// weekend-off runs.
long fewestSplitRuns(int offDays, const std::array<Count, 7>& off, long weekends);

// The fewest split runs, then the fewest of the second class, then the most
// weekend-off runs, among all the assignments of the counts: the best
// assignment's rank.
Rank best(int offDays, const std::array<Count, 7>& off);

// The least value of each cost of a pattern program, one after another, its
// rows read as they are; nothing when no whole assignment meets them.
std::optional<std::array<long, kMaxProgramLevels>> leastValues(const PatternProgram& program);

struct CoverRank {
  long runs = 0;
  long split = 0;
  long second = 0;
  long weekends = 0;
};

// The fewest runs that cover every day's need, with weekends * N <= weeks *
// (their weekend-off runs) when weeks > 0; then the fewest split runs and of
// the second class among those, and the most weekend-off runs; nothing when
// no number of runs does.
std::optional<CoverRank> cover(int offDays, const Week& need, int weekends, int weeks);

}  // namespace rules_oracle

}  // namespace planning
