#include "planning/week/nearest_weeks.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>

#include "core/calc_state.h"
#include "core/engine_facts.h"
#include "core/fault.h"
#include "engine_steps/steps.h"
#include "planning/assignment/best_assignment.h"
#include "planning/assignment/exact_best.h"

namespace planning {

// Why the search gives the answer of trying every week.
//
// The answer asks, over the weeks within maxDistance, for the fewest split
// runs m below the week's best, the least distance d at which some week has
// m (the first distance a distance-by-distance search would stop improving
// at), and at d the first three weeks by (split runs, change). A search that
// skips only weeks that cannot change these gives the same answer: first the
// whole ball for (m, d), then the weeks at exactly d in ascending order of
// the change for the split runs m, m + 1, ... until three are found. A week
// changes (m, d) only with fewer split runs than m, or as many at a smaller
// distance; a week at d enters the three only with as few as the one it
// looks for.
//
// The floors. Every fewest split runs of a week is runCount less the most
// runs with consecutive days off, T*, and T* is at most the sum of the
// bounds of any set of the first step's intervals that holds every start of
// a consecutive pattern (most_consecutive.cpp); so with the sized week (R runs,
// off[d] off on day d) the split runs are at least
//   R * perRun + sum over d of g[d] * off[d]
// for each floor (g[d] in -1, 0, 1). A week is given its exact split runs
// only when its highest floor leaves it a chance.
//
// A region: the days before `first` as in w, the others changed by at most
// L in all (the weeks at exactly a distance are among them). Its weeks are
// sized the engine's way: R is the largest R with
// floor(sum of min(w'[d], R) / k) >= R (the capping loop reaches it from
// above, and any R meeting it stays below each step), the remainder
// r = sum of min(w'[d], R) - k * R goes one run each to the first r days of
// the extras order with work (min(w'[d], R) >= 1), and
// off[d] = R - min(w'[d], R) + extra[d].
//   - R lies in [Rlo, Rhi], the same largest R for the sums shifted by -L
//     and +L (min(., R) moves by at most a day's change, so the sum by at
//     most L, for every R), and that of the week with every open day L
//     lower or higher (R rises with each day's runs). And R = rho with remainder r only while fewer
//     than k - r days lie above rho: the sum at rho + 1 is the sum at rho
//     (k * rho + r) and one for each such day, and must stay below
//     k * (rho + 1). (The R with floor(sum / k) >= R are 0..R: below k
//     days above R, the sum grows by less than k a step.)
//   - For each R = rho and r, write m[d] = min(w'[d], rho) = m0[d] + delta[d]
//     with m0 from w: the deltas are 0 on the fixed days, sum to
//     k * rho + r - sum m0, and cost at least their size out of L; a day of
//     w above rho has no room upward and costs w[d] - rho more to move down
//     at all; m stays within 0..rho. A floor then gives
//       rho * (perRun + sum g) - sum g * m0 + sum g * extra - sum g * delta,
//     and the least of -sum g * delta over those deltas is found greedily:
//     units where they gain first (g = 1 upward, g = -1 downward), then the
//     free ones, then those that cost, over the few splits of the units into
//     upward and downward. The extra days are the first r of the extras
//     order among the days with work: a fixed set but for the open days that
//     could fall to 0, and every way those could go is tried.
//   - The region holds no week with fewer than F split runs when, for every
//     rho, r and way, some floor gives at least F. Trying only some floors
//     (those highest at w itself) only weakens the bound.
// A region bounded at F is passed over when the search looks for fewer than
// F; the weeks it reaches are tried as a distance-by-distance search would.

namespace {

constexpr int kDays = 7;

// Room for the floors of a variant (56 with three days off, 35 with two).
constexpr std::size_t kMaxFloors = 64;
// The floors a region's bound tries: those highest at the region's own week.
constexpr std::size_t kRegionFloors = 8;
// A region whose open days could fall to 0 in more ways is searched without
// a bound (the ways are tried one by one).
constexpr int kMaxDaysNearZero = 4;
// A floor below any split runs, for the unused places.
constexpr float kNoFloor = -1e30f;

struct Sized {
  Count runCount = 0;
  Count totalExtras = 0;
  std::array<Count, kDays> offByDay{};
};

// The fewest split runs and the least distance that has them, among the
// weeks found so far with fewer than the week's best; before any is found,
// the best at distance 0 (which no week improves on by distance alone).
struct Fewest {
  Count splitRuns = 0;
  int distance = 0;

  // True when a week with these split runs at this distance comes first.
  bool improvedBy(Count split, int at) const {
    return split < splitRuns || (split == splitRuns && at < distance);
  }
};

int distanceOf(const Week& change) {
  int distance = 0;
  for (Count c : change) distance += std::abs(c);
  return distance;
}

}  // namespace

// The floors of the variant, by term, for all at once: whole numbers below
// 2^24 (R up to 7 * 9999 / 4), exact as floats.
struct NearestWeeks::Floors {
  std::span<const SplitRunsFloor> all;
  std::array<float, kMaxFloors> unused{};
  std::array<float, kMaxFloors> perRun{};
  std::array<std::array<float, kMaxFloors>, kDays> perDay{};

  explicit Floors(int offDaysPerRun) : all(splitRunsFloors(offDaysPerRun)) {
    if (all.size() > kMaxFloors) throw InternalError("more split-run floors than room for them");
    for (std::size_t k = 0; k < kMaxFloors; ++k) {
      if (k >= all.size()) {
        unused[k] = kNoFloor;
        continue;
      }
      perRun[k] = static_cast<float>(all[k].perRun);
      for (int d = 0; d < kDays; ++d) perDay[d][k] = static_cast<float>(all[k].perDay[d]);
    }
  }

  // Every floor of a sized week.
  std::array<float, kMaxFloors> of(const Sized& s) const {
    std::array<float, kMaxFloors> sum = unused;
    const auto runs = static_cast<float>(s.runCount);
    for (std::size_t k = 0; k < kMaxFloors; ++k) sum[k] += perRun[k] * runs;
    for (int d = 0; d < kDays; ++d) {
      const auto off = static_cast<float>(s.offByDay[d]);
      for (std::size_t k = 0; k < kMaxFloors; ++k) sum[k] += perDay[d][k] * off;
    }
    return sum;
  }

  // The highest floor of a sized week (at least 0).
  Count highest(const Sized& s) const {
    const auto sum = of(s);
    std::array<float, 4> top{0, 0, 0, 0};
    for (std::size_t k = 0; k < kMaxFloors; k += 4) {
      for (std::size_t m = 0; m < 4; ++m) top[m] = std::max(top[m], sum[k + m]);
    }
    return static_cast<Count>(std::max(std::max(top[0], top[1]), std::max(top[2], top[3])));
  }
};

// One search: the week, what it has found, and the steps.
class NearestWeeks::Search {
 public:
  Search(const EngineFacts& engine, CalcState& scratch, const Floors& floors, const Week& week,
         Count bestSplitRuns, int maxDistance)
      : engine_(engine),
        scratch_(scratch),
        floors_(floors),
        week_(week),
        best_(bestSplitRuns),
        maxDistance_(maxDistance) {}

  Explanation run(Explanation e);

 private:
  Sized size(const Week& week);
  Count fewestSplitRunsOf(const Sized& sized) const;
  bool withinLimit(const Week& week) const;
  Fewest descend();
  Fewest fewestWithin(Fewest found);
  int firstThree(Count splitRuns, int distance, std::array<NearWeek, 3>& weeks, int count);

  // Regions.
  Count runCountAt(const Week& w, long shift) const;
  bool atLeast(const Week& w, int first, int budget, Count floor);

  template <class Leaf, class Prune>
  bool walk(Week& w, Week& change, int day, int budget, int used, bool exact, Leaf& leaf,
            Prune& prune);

  const EngineFacts& engine_;
  CalcState& scratch_;
  const Floors& floors_;
  const Week week_;
  const Count best_;
  const int maxDistance_;
};

NearestWeeks::NearestWeeks(const EngineFacts& engine)
    : engine_(engine),
      scratch_(std::make_unique<CalcState>(engine)),
      floors_(std::make_unique<Floors>(engine.offDaysPerRun)) {
  scratch_->clear();
}

NearestWeeks::~NearestWeeks() = default;

Sized NearestWeeks::Search::size(const Week& week) {
  CalcState& s = scratch_;
  Count total = 0;
  for (int d = 1; d <= kDays; ++d) {
    s.workRuns[d] = week[d - 1];
    s.extrasByDay[d] = 0;
    total += week[d - 1];
  }
  s.weeklyRuns = s.workTotal = total;
  engine_steps::sizeRunCounts(s, engine_.workDaysPerRun, engine_.extrasOrder);
  Sized sized{s.runCount, s.totalExtras, {}};
  for (int d = 1; d <= kDays; ++d) sized.offByDay[d - 1] = s.offByDay[d];
  return sized;
}

Count NearestWeeks::Search::fewestSplitRunsOf(const Sized& sized) const {
  return fewestSplitRuns(engine_.offDaysPerRun, sized.offByDay);
}

bool NearestWeeks::Search::withinLimit(const Week& week) const {
  Count total = 0;
  for (Count n : week) total += n;
  return total <= engine_.weeklyLimit;
}

// The largest R with floor((sum of min(w[d], R) + shift) / k) >= R, at
// least 0: reached from above as the engine's capping loop reaches its run
// count.
Count NearestWeeks::Search::runCountAt(const Week& w, long shift) const {
  const long k = engine_.workDaysPerRun;
  long total = shift;
  for (Count n : w) total += n;
  long R = total / k;
  while (R > 0) {
    long capped = shift;
    for (Count n : w) capped += std::min<long>(n, R);
    const long next = capped >= 0 ? capped / k : -1;
    if (next >= R) break;
    R = next;
  }
  return static_cast<Count>(std::max(R, 0L));
}

namespace {

// Runs a region can move a day's capped work by, upward and downward, and
// whether the day can have work (1 or more) or not.
struct Room {
  long up = 0, down = 0;
};

// The least of -sum g * delta over deltas that sum to `net`, cost at most
// `budget` in all, and stay within the rooms, by g: units where they gain
// first, then the free ones, then those that cost. Upward units gain where
// g is 1, downward ones where g is -1.
struct Moves {
  std::array<long, 3> up{}, down{};  // rooms of the days with g = -1, 0, 1

  long cheapest(long net, long budget) const {
    const long upRoom = up[0] + up[1] + up[2], downRoom = down[0] + down[1] + down[2];
    long least = 0;
    bool any = false;
    for (long n = std::max(0L, -net); n <= downRoom && n + net <= upRoom && 2 * n + net <= budget;
         ++n) {
      const long p = n + net;
      const long upGain = std::min(p, up[2]), upFree = std::min(p - upGain, up[1]);
      const long downGain = std::min(n, down[0]), downFree = std::min(n - downGain, down[1]);
      const long cost = -upGain + (p - upGain - upFree) - downGain + (n - downGain - downFree);
      least = any ? std::min(least, cost) : cost;
      any = true;
    }
    return least;
  }
};

}  // namespace

// True when no week of the region (days before `first` as in w, the others
// changed by at most `budget` in all) has fewer than `floor` split runs.
bool NearestWeeks::Search::atLeast(const Week& w, int first, int budget, Count floor) {
  if (floor <= 0) return true;
  const long k = engine_.workDaysPerRun;
  // The run count rises with every day's runs: the region's lies between
  // those of its lowest and highest days, and between those of the sums
  // shifted by the budget.
  Week low = w, high = w;
  for (int d = first; d < kDays; ++d) {
    low[d] = std::max(0, w[d] - budget);
    high[d] = w[d] + budget;
  }
  const Count lowest = std::max(runCountAt(w, -budget), runCountAt(low, 0));
  const Count highest = std::min(runCountAt(w, budget), runCountAt(high, 0));

  // The floors highest at w itself.
  const auto atW = floors_.of(size(w));
  std::array<std::size_t, kMaxFloors> order;
  for (std::size_t i = 0; i < kMaxFloors; ++i) order[i] = i;
  const std::size_t tried = std::min(kRegionFloors, floors_.all.size());
  std::partial_sort(order.begin(), order.begin() + static_cast<long>(tried),
                    order.begin() + static_cast<long>(floors_.all.size()),
                    [&](std::size_t a, std::size_t b) { return atW[a] > atW[b]; });

  for (Count rho = lowest; rho <= highest; ++rho) {
    std::array<long, kDays> m0{};
    long sum = 0;
    for (int d = 0; d < kDays; ++d) sum += m0[d] = std::min(w[d], rho);
    // Rooms of the open days; which days may have work.
    std::array<Room, kDays> room{};
    std::array<bool, kDays> hasWork{}, nearZero{};
    std::array<int, kMaxDaysNearZero> nearZeroDays{};
    int nearZeroCount = 0;
    for (int d = 0; d < kDays; ++d) {
      if (d >= first) {
        if (w[d] <= rho) {
          room[d] = {std::min<long>(budget, rho - w[d]), std::min<long>(budget, w[d])};
        } else {
          room[d] = {0, std::max<long>(0, budget - (w[d] - rho))};
        }
      }
      const long lowestWork = m0[d] - room[d].down, highestWork = m0[d] + room[d].up;
      hasWork[d] = rho >= 1 && lowestWork >= 1;
      nearZero[d] = rho >= 1 && lowestWork < 1 && highestWork >= 1;
      if (nearZero[d]) {
        if (nearZeroCount == kMaxDaysNearZero) return false;
        nearZeroDays[nearZeroCount++] = d;
      }
    }
    // Each floor tried: its part without the deltas and extras, and its moves.
    std::array<long, kRegionFloors> fixedPart{};
    std::array<Moves, kRegionFloors> moves{};
    for (std::size_t i = 0; i < tried; ++i) {
      const SplitRunsFloor& f = floors_.all[order[i]];
      long part = 0, g = 0;
      for (int d = 0; d < kDays; ++d) {
        g += f.perDay[d];
        part -= f.perDay[d] * m0[d];
        if (d >= first) {
          moves[i].up[f.perDay[d] + 1] += room[d].up;
          moves[i].down[f.perDay[d] + 1] += room[d].down;
        }
      }
      fixedPart[i] = part + rho * (f.perRun + g);
    }
    // The days above rho whatever the region's changes: R = rho is the
    // largest R only while fewer than k - r days are above it.
    int above = 0;
    for (int d = 0; d < kDays; ++d) above += w[d] - (d >= first ? budget : 0) > rho;
    for (long r = 0; r < k; ++r) {
      const long net = k * rho + r - sum;
      // No week of the region has this R and remainder.
      if (std::abs(net) > budget || above > k - 1 - r) continue;
      std::array<long, kRegionFloors> value{};
      bool any = false;
      for (std::size_t i = 0; i < tried; ++i) {
        const Moves& mv = moves[i];
        const long upRoom = mv.up[0] + mv.up[1] + mv.up[2];
        const long downRoom = mv.down[0] + mv.down[1] + mv.down[2];
        const long n = std::max(0L, -net);
        if (n > downRoom || n + net > upRoom || 2 * n + net > budget) break;  // none either
        value[i] = fixedPart[i] + mv.cheapest(net, budget);
        any = true;
      }
      if (!any) continue;
      for (int way = 0; way < 1 << nearZeroCount; ++way) {
        std::array<bool, kDays> work = hasWork;
        for (int z = 0; z < nearZeroCount; ++z) work[nearZeroDays[z]] = (way >> z & 1) != 0;
        // The extra days: the first r with work in the extras order.
        std::array<int, kDays> extra{};
        long left = r;
        for (int j = 0; j < kDays && left > 0; ++j) {
          const int d = engine_.extrasOrder[j] - 1;
          if (work[d]) {
            extra[d] = 1;
            --left;
          }
        }
        if (left > 0) continue;  // no week goes this way
        bool bounded = false;
        for (std::size_t i = 0; i < tried && !bounded; ++i) {
          const SplitRunsFloor& f = floors_.all[order[i]];
          long v = value[i];
          for (int d = 0; d < kDays; ++d) v += f.perDay[d] * extra[d];
          bounded = v >= floor;
        }
        if (!bounded) return false;
      }
    }
  }
  return true;
}

// Walks the changes of days `day`..6, at most `budget` more in all (exactly,
// when `exact`), in ascending order of the change, each day within
// 0..kDayRunsMax; calls leaf(change, week, distance) for each whole change
// but none, and passes over the regions `prune` bounds. False when a leaf
// asked to stop.
template <class Leaf, class Prune>
bool NearestWeeks::Search::walk(Week& w, Week& change, int day, int budget, int used, bool exact,
                                Leaf& leaf, Prune& prune) {
  if (day == kDays) {
    if ((exact && budget != 0) || used == 0) return true;
    return leaf(change, w, used);
  }
  if (budget > 0 && day < kDays - 1 && prune(w, day, budget, used)) return true;
  const bool last = day == kDays - 1;
  for (Count c = -budget; c <= budget; ++c) {
    if (last && exact && std::abs(c) != budget) continue;
    const Count n = week_[day] + c;
    if (n < 0 || n > kDayRunsMax) continue;
    change[day] = c;
    w[day] = n;
    if (!walk(w, change, day + 1, budget - std::abs(c), used + std::abs(c), exact, leaf, prune)) {
      change[day] = 0;
      w[day] = week_[day];
      return false;
    }
  }
  change[day] = 0;
  w[day] = week_[day];
  return true;
}

// A first answer, cheaply: from the week, a change of one run at a time
// to the neighbour a run further off with the fewest split runs.
Fewest NearestWeeks::Search::descend() {
  Fewest found{best_, 0};
  Week at = week_;
  for (int distance = 1; distance <= maxDistance_; ++distance) {
    Count least = best_ + 1;
    Week next = at;
    bool moved = false;
    for (int d = 0; d < kDays; ++d) {
      for (const Count c : {-1, 1}) {
        Week w = at;
        w[d] += c;
        if (w[d] < 0 || w[d] > kDayRunsMax || !withinLimit(w)) continue;
        Week change{};
        for (int i = 0; i < kDays; ++i) change[i] = w[i] - week_[i];
        if (distanceOf(change) != distance) continue;
        const Count split = fewestSplitRunsOf(size(w));
        if (found.improvedBy(split, distance)) found = {split, distance};
        if (!moved || split < least) {
          least = split;
          next = w;
          moved = true;
        }
      }
    }
    if (!moved) break;
    at = next;
  }
  return found;
}

// The fewest split runs within the distance and the least distance with
// them, from a first answer.
Fewest NearestWeeks::Search::fewestWithin(Fewest found) {
  auto leaf = [&](const Week&, const Week& w, int distance) {
    if (!withinLimit(w)) return true;
    const Sized sized = size(w);
    const Count floor = floors_.highest(sized);
    if (!found.improvedBy(floor, distance)) return true;
    const Count split = fewestSplitRunsOf(sized);
    if (found.improvedBy(split, distance)) found = {split, distance};
    return true;
  };
  // A region improves on what was found only with fewer split runs, or as
  // many nearer: its weeks are `used` off and more, and those nearer than
  // what was found spend less than found.distance - used of the budget.
  auto prune = [&](const Week& w, int day, int budget, int used) {
    if (!atLeast(w, day, budget, found.splitRuns)) return false;
    const int nearer = found.distance - 1 - used;
    return nearer < 0 || atLeast(w, day, std::min(budget, nearer), found.splitRuns + 1);
  };
  Week w = week_, change{};
  walk(w, change, 0, maxDistance_, 0, false, leaf, prune);
  return found;
}

// Adds to weeks[count..] the weeks at the distance with the split runs, in
// ascending order of the change, until there are three; gives back the new
// count.
int NearestWeeks::Search::firstThree(Count splitRuns, int distance, std::array<NearWeek, 3>& weeks,
                                     int count) {
  auto leaf = [&](const Week& change, const Week& w, int) {
    if (!withinLimit(w)) return true;
    const Sized sized = size(w);
    if (floors_.highest(sized) > splitRuns) return true;
    if (fewestSplitRunsOf(sized) != splitRuns) return true;
    NearWeek& near = weeks[static_cast<std::size_t>(count++)];
    near.change = change;
    near.week = w;
    near.runCount = sized.runCount;
    near.totalExtras = sized.totalExtras;
    near.bestSplitRuns = splitRuns;
    return count < static_cast<int>(weeks.size());
  };
  auto prune = [&](const Week& w, int day, int budget, int) {
    return atLeast(w, day, budget, splitRuns + 1);
  };
  Week w = week_, change{};
  walk(w, change, 0, distance, 0, true, leaf, prune);
  return count;
}

Explanation NearestWeeks::Search::run(Explanation e) {
  const Fewest fewest = fewestWithin(descend());
  if (fewest.splitRuns >= best_) {
    e.searchedDistance = maxDistance_;
    return e;
  }
  // A search distance by distance stops at the first 0.
  e.searchedDistance = fewest.splitRuns == 0 ? fewest.distance : maxDistance_;
  e.distance = fewest.distance;
  for (Count split = fewest.splitRuns;
       split < best_ && e.alternativeCount < static_cast<int>(e.alternatives.size()); ++split) {
    e.alternativeCount = firstThree(split, fewest.distance, e.alternatives, e.alternativeCount);
  }
  return e;
}

Explanation NearestWeeks::explain(const CalcState& state, Count splitRuns, Count bestSplitRuns,
                                  int maxDistance) {
  Explanation e;
  e.splitRuns = splitRuns;
  e.bestSplitRuns = bestSplitRuns;
  if (bestSplitRuns == 0 || maxDistance <= 0) return e;
  Week week{};
  for (int d = 1; d <= kDays; ++d) week[d - 1] = state.enteredRuns[d];
  Search search(engine_, *scratch_, *floors_, week, bestSplitRuns, maxDistance);
  return search.run(e);
}

}  // namespace planning
