/*
 * Finds the nearby weeks with fewer split runs by trying each one. explain walks the distances
 * outward; at each, forEachChange hands the in-range changes to a visitor that sizes the changed
 * week in scratch_, looks up or works out its fewest split runs and offers it to FirstThree. Cache
 * slots are keyed by days off and stamped with search_, so raising the stamp empties the cache
 * without touching the slots. Calls on one object share scratch_ and the cache, so they must not
 * overlap.
 */
#include "planning/week/nearest_weeks_reference.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

#include "core/calc_state.h"
#include "core/engine_facts.h"
#include "engine_steps/steps.h"
#include "planning/assignment/best_assignment.h"

namespace planning {

namespace {

constexpr std::size_t kCacheSlots = 1 << 13;  // a power of two

std::size_t hashOf(const std::array<Count, 7>& off) {
  std::uint64_t h = 1469598103934665603ull;
  for (Count c : off) h = (h ^ static_cast<std::uint32_t>(c)) * 1099511628211ull;
  // slotOf uses only the low bits, so higher ones are folded into them here.
  return static_cast<std::size_t>(h ^ (h >> 29));
}

// The order of the alternatives: fewest split runs, then the change day by day.
bool comesFirst(const NearWeek& a, const NearWeek& b) {
  return std::tie(a.bestSplitRuns, a.change) < std::tie(b.bestSplitRuns, b.change);
}

// The first three near weeks of one distance, in order.
struct FirstThree {
  int count = 0;
  std::array<NearWeek, 3> weeks{};

  // Inserts into the sorted list. With 1, 3 and 5 split runs kept, a week with 2 starts at index
  // 2, moves the 3 over the 5 and lands at index 1.
  void offer(const NearWeek& w) {
    if (count == 3 && !comesFirst(w, weeks[2])) return;
    int at = count < 3 ? count++ : 2;
    while (at > 0 && comesFirst(w, weeks[at - 1])) {
      weeks[at] = weeks[at - 1];
      --at;
    }
    weeks[at] = w;
  }
};

// Calls visit for every change of exactly `distance` runs in all that keeps
// each day of the week within 0..kDayRunsMax.
template <class Visit>
void forEachChange(const Week& week, int distance, Visit&& visit) {
  Week change{};
  const auto step = [&](auto&& self, int day, Count left) -> void {
    // The last day takes all that is left, which makes the sum exactly `distance`. With each day
    // well inside its range, distance 1 gives 14 changes: one up and one down for each of seven
    // days.
    if (day == 6) {
      for (const Count c : {left, -left}) {
        const Count n = week[6] + c;
        if (n < 0 || n > kDayRunsMax) continue;
        change[6] = c;
        // change is rewritten in place, so a visitor must copy what it keeps.
        visit(change);
        // 0 and -0 are one change; without the break it would be visited twice.
        if (left == 0) break;
      }
      return;
    }
    for (Count k = 0; k <= left; ++k) {
      for (const Count c : {k, -k}) {
        const Count n = week[day] + c;
        if (n < 0 || n > kDayRunsMax) continue;
        change[day] = c;
        self(self, day + 1, left - k);
        if (k == 0) break;
      }
    }
    change[day] = 0;
  };
  step(step, 0, distance);
}

}  // namespace

NearestWeeksReference::NearestWeeksReference(const EngineFacts& engine)
    : engine_(engine), scratch_(std::make_unique<CalcState>(engine)), cache_(kCacheSlots) {
  scratch_->clear();
}

// Defined here because unique_ptr needs the complete CalcState to delete it.
NearestWeeksReference::~NearestWeeksReference() = default;

NearestWeeksReference::Sized NearestWeeksReference::size(const Week& week) {
  CalcState& s = *scratch_;
  Count total = 0;
  for (int d = 1; d <= 7; ++d) {
    s.workRuns[d] = week[d - 1];
    s.extrasByDay[d] = 0;
    total += week[d - 1];
  }
  s.weeklyRuns = s.workTotal = total;
  engine_steps::sizeRunCounts(s, engine_.workDaysPerRun, engine_.extrasOrder);
  Sized sized{s.runCount, s.totalExtras, {}};
  for (int d = 1; d <= 7; ++d) sized.offByDay[d - 1] = s.offByDay[d];
  return sized;
}

// Linear probing: stops at the slot holding these days off, or at the first one stamped by an
// older search, which counts as free. It ends because keep stops filling at half the slots.
std::size_t NearestWeeksReference::slotOf(const std::array<Count, 7>& offByDay) const {
  const std::size_t mask = cache_.size() - 1;
  std::size_t at = hashOf(offByDay) & mask;
  while (cache_[at].search == search_ && cache_[at].offByDay != offByDay) at = (at + 1) & mask;
  return at;
}

// Call it only for days off not yet stored in this search, or cached_ counts them twice.
void NearestWeeksReference::keep(const std::array<Count, 7>& offByDay, Count splitRuns) {
  if (cached_ >= cache_.size() / 2) return;  // past half full, new days off are not kept
  cache_[slotOf(offByDay)] = {offByDay, splitRuns, search_};
  ++cached_;
}

Count NearestWeeksReference::bestSplitRunsOf(const std::array<Count, 7>& offByDay) {
  const CacheSlot& slot = cache_[slotOf(offByDay)];
  if (slot.search == search_) return slot.splitRuns;
  const Count split = fewestSplitRuns(engine_.offDaysPerRun, offByDay);
  keep(offByDay, split);
  return split;
}

Explanation NearestWeeksReference::explain(const CalcState& state, Count splitRuns,
                                           Count bestSplitRuns, int maxDistance) {
  Explanation e;
  e.splitRuns = splitRuns;
  e.bestSplitRuns = bestSplitRuns;
  if (bestSplitRuns == 0 || maxDistance <= 0) return e;

  if (++search_ == 0) {  // the stamps wrapped: every slot is old again
    for (CacheSlot& slot : cache_) slot.search = 0;
    search_ = 1;
  }
  cached_ = 0;
  Week week{};
  std::array<Count, 7> offByDay{};
  for (int d = 1; d <= 7; ++d) {
    week[d - 1] = state.enteredRuns[d];
    offByDay[d - 1] = state.offByDay[d];
  }
  // Changed weeks with the same days off as the week itself then find their answer in the cache.
  keep(offByDay, bestSplitRuns);

  Count fewest = bestSplitRuns;
  for (int distance = 1; distance <= maxDistance && fewest > 0; ++distance) {
    e.searchedDistance = distance;
    FirstThree first;
    forEachChange(week, distance, [&](const Week& change) {
      NearWeek near;
      near.change = change;
      Count total = 0;
      for (int d = 0; d < 7; ++d) {
        near.week[d] = week[d] + change[d];
        total += near.week[d];
      }
      if (total > engine_.weeklyLimit) return;
      const Sized sized = size(near.week);
      near.bestSplitRuns = bestSplitRunsOf(sized.offByDay);
      // Measured against the week's own best, not `fewest`, so later alternatives may have more
      // split runs than the first.
      if (near.bestSplitRuns >= bestSplitRuns) return;
      near.runCount = sized.runCount;
      near.totalExtras = sized.totalExtras;
      first.offer(near);
    });
    // Only a strict gain replaces the answer, so the smaller distance wins a tie. From a best of
    // 5, if distance 1 reaches 3 and distance 2 also 3, distance 1 stays.
    if (first.count > 0 && first.weeks[0].bestSplitRuns < fewest) {
      fewest = first.weeks[0].bestSplitRuns;
      e.distance = distance;
      e.alternativeCount = first.count;
      e.alternatives = first.weeks;
    }
  }
  return e;
}

}  // namespace planning
