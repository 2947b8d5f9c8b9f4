#pragma once

#include <memory>
#include <vector>

#include "core/count.h"
#include "planning/week/nearest_weeks.h"

namespace planning {

// The search of the nearest weeks as it was first written, kept unchanged
// as the reference the pruned search (planning/week/nearest_weeks.cpp) is held
// to, answer for answer: every week within the distance, distance by
// distance, sized and given its fewest split runs. Same arguments and
// results as NearestWeeks::explain.
// Searches the weeks near a week for fewer split runs. The distance of two
// weeks is the sum over the days of the difference of their runs; every
// week within the distance is tried (each day 0..9999, the weekly total
// within the engine's limit), so the answer is exact: when the best
// assignment of the week still has split runs, the nearest weeks are those
// at the smallest distance whose best reaches 0 split runs, or, when none
// does within maxDistance, at the smallest distance that reaches the fewest.
// The alternatives are the weeks at that distance with fewer split runs than
// the week's best, fewest split runs first, then by the change compared day
// by day from Monday, the smaller change first; up to three of them.
//
// A candidate costs the sizing of its runs and one best assignment of its
// days off, never the exchanges: the best depends on the days off per day
// alone. Days off met before in the same search are not worked out again.
class NearestWeeksReference {
 public:
  explicit NearestWeeksReference(const EngineFacts& engine);
  ~NearestWeeksReference();
  NearestWeeksReference(const NearestWeeksReference&) = delete;
  NearestWeeksReference& operator=(const NearestWeeksReference&) = delete;

  // state is the worked-out week, splitRuns its split runs after the
  // exchanges and bestSplitRuns those of its best assignment.
  Explanation explain(const CalcState& state, Count splitRuns, Count bestSplitRuns,
                      int maxDistance);

 private:
  struct Sized {
    Count runCount;
    Count totalExtras;
    std::array<Count, 7> offByDay;
  };
  struct CacheSlot {
    std::array<Count, 7> offByDay;
    Count splitRuns;
    unsigned search;
  };

  Sized size(const Week& week);
  std::size_t slotOf(const std::array<Count, 7>& offByDay) const;
  void keep(const std::array<Count, 7>& offByDay, Count splitRuns);
  Count bestSplitRunsOf(const std::array<Count, 7>& offByDay);

  const EngineFacts& engine_;
  std::unique_ptr<CalcState> scratch_;
  std::vector<CacheSlot> cache_;
  std::size_t cached_ = 0;
  unsigned search_ = 0;
};

}  // namespace planning
