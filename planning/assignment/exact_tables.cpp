/*
 * Builds, at compile time, one set of tables for two days off and one for three. The patterns come
 * first, since the dual check reads their equations and split classes; the interval covers follow
 * from the number of days off alone. A static_assert then holds the patterns to the day sets the
 * header derives on its own, so the two orders cannot drift apart. At run time the code only hands
 * out a reference to one of the two finished constants.
 */
#include "planning/assignment/exact_tables.h"

#include <algorithm>
#include <span>

namespace planning::exact {

namespace {

// The dual solutions the simplex most often ends on, up to turning the week
// (every turn is tried; those that are no dual solution are dropped): for
// two days off, then for three.
constexpr std::array<Dual, 5> kDualShapes2{{
    {-18, -6, -6, -18, 6, -18, 6, 12},
    {-9, -3, 9, -3, 3, 3, 3, -6},
    {-9, 3, 3, 3, -3, 9, -3, -6},
    {-6, -6, -6, 6, -6, -6, 6, 0},
    {-6, -6, 6, -6, 6, -6, 6, 0},
}};
// Seven weights for the days, then that of the consecutive runs, all times kDualScale. In the
// first shape the consecutive days 4 to 6 sum to -4 - 16 + 8 + 12 = 0, the most a pattern outside
// the second class may reach.
constexpr std::array<Dual, 6> kDualShapes3{{
    {-28, 8, -16, -4, -4, -16, 8, 12},
    {-24, 0, -12, 0, -12, -12, 12, 12},
    {-24, 12, -12, -12, 0, -12, 0, 12},
    {-20, 4, -20, 4, -8, -8, 4, 12},
    {-16, -4, -4, -16, 8, -4, 8, -12},
    {-8, -8, 4, -8, 4, -8, 4, 0},
}};

// Tries every set of at most kIntervalsPerCover intervals and keeps those that hold all seven
// starts and lose one as soon as any interval is left out. Each is stored twice, as an upper bound
// and as the matching floor under the split runs.
constexpr void addCovers(Tables& t) {
  std::array<unsigned, kIntervals> held{};
  for (int i = 0; i < kIntervals; ++i) {
    const Interval in = intervalOf(t.offDays, i);
    for (int k = 0; k < in.length; ++k) held[i] |= 1u << ((in.first + k) % kDays);
  }
  // Passing -1 as `without` leaves no interval out.
  const auto holdsAll = [&](unsigned set, int without) {
    unsigned starts = 0;
    for (int i = 0; i < kIntervals; ++i) {
      if ((set >> i & 1) && i != without) starts |= held[i];
    }
    return starts == (1u << kDays) - 1;
  };
  for (unsigned set = 1; set < 1u << kIntervals; ++set) {
    if (std::popcount(set) > kIntervalsPerCover || !holdsAll(set, -1)) continue;
    // The two intervals of one day hold every start between them: bound
    // runCount, where the search would start anyway.
    if (std::popcount(set) == 2 && (set & (set >> 1) & 0x1555u) != 0) continue;
    // A set that still holds every start without one of its intervals is a smaller cover plus a
    // needless term, so it is passed over.
    bool least = true;
    for (int i = 0; i < kIntervals && least; ++i) {
      if ((set >> i & 1) && holdsAll(set, i)) least = false;
    }
    if (!least || t.coverCount == kMaxCovers) continue;
    const int k = t.coverCount++;
    SplitRunsFloor& floor = t.floors[static_cast<std::size_t>(k)];
    floor.perRun = 1;
    // An even interval adds offByDay[d] to the bound, an odd one runCount - offByDay[d]; the floor
    // takes the same terms with opposite signs from its initial runCount. With two days off,
    // intervals 1, 2 and 12 hold starts 1-5, 0-1 and 5-6: the bound is runCount - off[0] + off[1]
    // + off[6], the floor off[0] - off[1] - off[6] with perRun 0.
    for (int i = 0; i < kIntervals; ++i) {
      if (!(set >> i & 1)) continue;
      if (i % 2 == 0) {
        t.coverPerDay[i / 2][k] += 1;
        floor.perDay[i / 2] -= 1;
      } else {
        t.coverPerDay[i / 2][k] -= 1;
        t.coverPerRun[k] += 1;
        floor.perDay[i / 2] += 1;
        floor.perRun -= 1;
      }
    }
  }
  for (int k = t.coverCount; k < kMaxCovers; ++k) t.coverUnused[k] = kNoCover;
  // A count of 54 gives 56; the places in between carry kNoCover from the loop above, so they
  // cannot become the least bound.
  t.coverSpan = (t.coverCount + 3) / 4 * 4;
}

constexpr void addDuals(Tables& t) {
  std::array<Dual, kMaxDuals> kept{};
  // Checks y against every pattern's column: the weights of its equations may sum to at most
  // kDualScale in the second class and to 0 elsewhere. kNoRow lies beyond kRows and is skipped.
  const auto isDual = [&t](const Dual& y) {
    for (int j = 0; j < t.patterns; ++j) {
      int sum = 0;
      for (std::uint8_t row : t.rows[j]) {
        if (row < kRows) sum += y[row];
      }
      if (sum > (t.second[j] ? kDualScale : 0)) return false;
    }
    return true;
  };
  const auto add = [&](const auto& shapes) {
    for (const Dual& shape : shapes) {
      for (int turn = 0; turn < kDays; ++turn) {
        Dual y{};
        // Only the day weights turn; the consecutive runs' weight belongs to no day and stays.
        for (int d = 0; d < kDays; ++d) y[d] = shape[(d + turn) % kDays];
        y[kConsecutiveRow] = shape[kConsecutiveRow];
        const auto end = kept.begin() + t.dualCount;
        if (!isDual(y) || std::find(kept.begin(), end, y) != end || t.dualCount == kMaxDuals) {
          continue;
        }
        kept[static_cast<std::size_t>(t.dualCount++)] = y;
      }
    }
  };
  if (t.offDays == 2) {
    add(kDualShapes2);
  } else {
    add(kDualShapes3);
  }
  for (int k = 0; k < t.dualCount; ++k) {
    for (int i = 0; i < kRows; ++i) t.dualByRow[i][k] = static_cast<float>(kept[k][i]);
  }
}

// Needs offDays set. Everything else here is indexed by a pattern's place in the code list, which
// indexOf maps back from the code.
constexpr void addPatterns(Tables& t) {
  t.indexOf.fill(-1);
  const std::span<const int> codes = t.offDays == 2
                                         ? std::span<const int>(pattern_codes::kTwoDayCodes)
                                         : pattern_codes::kThreeDayCodes;
  t.patterns = static_cast<int>(codes.size());
  for (int j = 0; j < t.patterns; ++j) {
    t.indexOf[static_cast<std::size_t>(codes[j])] = static_cast<std::int8_t>(j);
    t.split[j] = pattern_codes::splitOf(codes[j], t.offDays);
    t.second[j] = t.split[j] == Split::Second;
    for (int d = 1; d <= kDays; ++d) {
      if (pattern_codes::holdsDay(codes[j], d))
        t.days[j] |= static_cast<std::uint8_t>(1u << (d - 1));
    }
  }
  // The modulo lets a run wrap round the week: with two days off, start 6 gives days 6 and 0, mask
  // 0x41.
  for (int start = 0; start < kDays; ++start) {
    std::uint8_t mask = 0;
    for (int k = 0; k < t.offDays; ++k) {
      mask |= static_cast<std::uint8_t>(1u << ((start + k) % kDays));
    }
    for (int j = 0; j < t.patterns; ++j) {
      if (t.days[j] == mask) t.consecutive[start] = j;
    }
  }
  // A consecutive pattern with three days off fills all four places; a split one with two days off
  // leaves two as kNoRow.
  for (int j = 0; j < t.patterns; ++j) {
    int n = 0;
    for (int d = 0; d < kDays; ++d) {
      if (t.days[j] >> d & 1) t.rows[j][n++] = static_cast<std::uint8_t>(d);
    }
    if (t.split[j] == Split::None) t.rows[j][n++] = kConsecutiveRow;
    for (int k = n; k < kRowsPerPattern; ++k) t.rows[j][k] = kNoRow;
  }
}

// The patterns known to the compiler are those of the tables, with the
// same consecutive ones.
template <int OffDays>
constexpr bool samePatternDays(const Tables& t) {
  constexpr auto& days = kPatternDays<OffDays>;
  bool same = t.patterns == static_cast<int>(days.size());
  // `same` starts as the comparison of the counts, so the days are compared only when both lists
  // are equally long.
  for (int j = 0; same && j < t.patterns; ++j) {
    same = t.days[j] == days[j] && (t.split[j] == Split::None) == consecutiveDays(days[j]);
  }
  return same;
}

// The order matters: before addPatterns there are no patterns to check against, and addDuals would
// accept every vector.
constexpr Tables tablesFor(int offDays) {
  Tables t;
  t.offDays = offDays;
  addPatterns(t);
  addCovers(t);
  addDuals(t);
  return t;
}

// Worked out by the compiler: the program starts with them in place.
constexpr Tables kTwo = tablesFor(2);
constexpr Tables kThree = tablesFor(3);
static_assert(samePatternDays<2>(kTwo) && samePatternDays<3>(kThree),
              "the exact method's patterns are those of the variant");

}  // namespace

// Any value other than 2 gets the tables for three days off.
const Tables& tablesOf(int offDays) {
  return offDays == 2 ? kTwo : kThree;
}

}  // namespace planning::exact
