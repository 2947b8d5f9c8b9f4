#pragma once

#include <array>
#include <memory>

#include "core/count.h"
#include "core/week.h"

struct CalcState;
struct EngineFacts;

// Why a week has split runs: the nearest weeks whose best assignment has
// fewer, found by a search that is exact within its distance (NearestWeeks),
// with what it gives back (Explanation, NearWeek).
//
//   NearestWeeks nearest(engine4::facts());
//   const Explanation e = nearest.explain(state, splitRuns, bestSplitRuns, 3);

namespace planning {

// A week near a given one, with its sizing and the split runs of its best
// assignment.
struct NearWeek {
  Week change{};  // runs added per day (negative: taken away)
  Week week{};    // the week with the change
  Count runCount = 0;
  Count totalExtras = 0;
  Count bestSplitRuns = 0;
};

// Why a week has split runs, and the nearest weeks with fewer.
struct Explanation {
  Count splitRuns = 0;       // after the exchanges
  Count bestSplitRuns = 0;   // in the best assignment: no assignment of these days off has fewer
  int searchedDistance = 0;  // how far the nearest weeks were searched; 0 when there was no need
  int distance = 0;          // the distance of the alternatives; 0 when there are none
  int alternativeCount = 0;  // 0 to 3
  std::array<NearWeek, 3> alternatives{};

  // The split runs the best assignment avoids.
  Count avoidable() const { return splitRuns - bestSplitRuns; }
};

// Searches the weeks near a week for fewer split runs. The distance of two
// weeks is the sum over the days of the difference of their runs; every
// week within the distance is accounted for (each day 0..9999, the weekly
// total within the engine's limit), so the answer is exact: when the best
// assignment of the week still has split runs, the nearest weeks are those
// at the smallest distance whose best reaches 0 split runs, or, when none
// does within maxDistance, at the smallest distance that reaches the fewest.
// The alternatives are the weeks at that distance with fewer split runs than
// the week's best, fewest split runs first, then by the change compared day
// by day from Monday, the smaller change first; up to three of them.
//
// The fewest split runs depend on the days off per day alone, never on the
// exchanges. The search walks the changes day by day and passes over every
// region of weeks (the changes of the days still open, within the distance
// left) whose split runs a floor bounds from below above what the region
// could still offer; the weeks it does reach are sized, bounded again, and
// only then given their fewest split runs (nearest_weeks.cpp).
class NearestWeeks {
 public:
  explicit NearestWeeks(const EngineFacts& engine);
  ~NearestWeeks();
  NearestWeeks(const NearestWeeks&) = delete;
  NearestWeeks& operator=(const NearestWeeks&) = delete;

  // state is the worked-out week, splitRuns its split runs after the
  // exchanges and bestSplitRuns those of its best assignment.
  Explanation explain(const CalcState& state, Count splitRuns, Count bestSplitRuns,
                      int maxDistance);

 private:
  struct Floors;  // the floors under the split runs (nearest_weeks.cpp)
  class Search;   // one search (nearest_weeks.cpp)

  const EngineFacts& engine_;
  std::unique_ptr<CalcState> scratch_;  // sizes the weeks tried
  std::unique_ptr<Floors> floors_;
};

}  // namespace planning
