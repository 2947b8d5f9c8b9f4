#include "planning/assignment/weekend_best.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "core/fault.h"
#include "core/pattern_codes.h"
#include "planning/assignment/exact_simplex.h"
#include "planning/assignment/pattern_counts.h"
#include "planning/assignment/pattern_program.h"

namespace planning {

namespace {

using pattern_codes::Split;

constexpr int kSaturday = 5, kSunday = 6;  // places in offByDay

Count runCountOf(int offDays, const std::array<Count, 7>& off) {
  long total = 0;
  for (Count c : off) total += c;
  return static_cast<Count>(total / offDays);
}

// The place of a code in pattern_codes::all(offDays).
std::size_t placeOf(int offDays, int code) {
  struct Places {
    std::array<std::int8_t, 1000> at{};
    explicit Places(int days) {
      at.fill(-1);
      const auto codes = pattern_codes::all(days);
      for (std::size_t j = 0; j < codes.size(); ++j)
        at[static_cast<std::size_t>(codes[j])] = static_cast<std::int8_t>(j);
    }
  };
  static const Places two(2), three(3);
  const std::int8_t j = (offDays == 2 ? two : three).at[static_cast<std::size_t>(code)];
  if (j < 0) throw InternalError("no such pattern code");
  return static_cast<std::size_t>(j);
}

// The program of the counts: one equation per day, at least `needed` runs with
// the weekend off (row 7), and the split runs ranked first; the second class
// next when `second` is asked.
PatternProgram countsProgram(int offDays, const std::array<Count, 7>& off, Count needed,
                             bool second) {
  PatternProgram p(offDays);
  const auto codes = pattern_codes::all(offDays);
  for (int d = 0; d < 7; ++d) {
    PatternRow& row = p.addRow(RowSense::Equal, off[static_cast<std::size_t>(d)]);
    for (std::size_t j = 0; j < codes.size(); ++j)
      row[j] = pattern_codes::holdsDay(codes[j], d + 1) ? 1 : 0;
  }
  PatternRow& weekend = p.addRow(RowSense::AtLeast, needed);
  for (std::size_t j = 0; j < codes.size(); ++j)
    weekend[j] = pattern_codes::weekendOff(codes[j]) ? 1 : 0;
  PatternRow& split = p.addLevel();
  for (std::size_t j = 0; j < codes.size(); ++j) {
    split[j] = pattern_codes::splitOf(codes[j], offDays) != Split::None ? 1 : 0;
  }
  if (second) {
    PatternRow& s = p.addLevel();
    for (std::size_t j = 0; j < codes.size(); ++j) {
      s[j] = pattern_codes::splitOf(codes[j], offDays) == Split::Second ? 1 : 0;
    }
  }
  return p;
}

// The split class of each place in pattern_codes::all(offDays), worked out
// once.
const std::array<Split, pattern_codes::kMaxPatterns>& classesOf(int offDays) {
  struct Classes {
    std::array<Split, pattern_codes::kMaxPatterns> at{};
    explicit Classes(int days) {
      const auto codes = pattern_codes::all(days);
      for (std::size_t j = 0; j < codes.size(); ++j) at[j] = pattern_codes::splitOf(codes[j], days);
    }
  };
  static const Classes two(2), three(3);
  return offDays == 2 ? two.at : three.at;
}

BestAssignment assignmentOf(int offDays, const PatternCounts& counts) {
  BestAssignment a;
  a.patternCount = counts;
  const auto& classes = classesOf(offDays);
  for (std::size_t j = 0; j < classes.size(); ++j) {
    if (classes[j] != Split::None) a.splitRuns += counts[j];
    if (classes[j] == Split::Second) a.splitCount2 += counts[j];
  }
  return a;
}

// Two days off. The one weekend-off pattern is 67, whose days are
// neighbours: it is neither split nor of the second class. Any assignment
// with at least W runs of 67 is W runs of 67 and an assignment of the rest
// (the counts less W on Sa and Su, W runs fewer), and the other way round,
// with the same split runs and second class. So the best with at least W is
// W runs of 67 and the plain best of the rest, exactly.
BestAssignment twoDaysOff(const std::array<Count, 7>& off, Count needed) {
  std::array<Count, 7> rest = off;
  rest[kSaturday] -= needed;
  rest[kSunday] -= needed;
  BestAssignment best = bestAssignment(2, rest);
  best.patternCount[placeOf(2, 67)] += needed;
  return best;
}

// Three days off, the way that settles most weeks without the simplex.
//
// y_j runs take the consecutive pattern starting on day j (0 = Mo: j = 4 is
// 567, j = 5 is 167, j = 3 is 456, j = 6 is 127); the other M = n - T runs
// (T = sum y) take what is left of each day, r_d = off_d - (runs of y off on
// d). Take any assignment with at least W weekend-off runs, y its
// consecutive runs: at least k = W - y_4 - y_5 of its weekend-off runs are
// split, {Sa, Su, t}, so k <= r_Sa and k <= r_Su, which is y_3 <= off_Sa - W
// and y_6 <= off_Su - W. With the leftover's own bounds (0 <= r_d <= M) that
// is a system of difference constraints on the prefix sums of y, as in
// most_consecutive.cpp, with two more edges, and the assignment's y meets it: the
// largest T the system allows bounds the consecutive runs of every
// assignment with W weekend-off runs. It is found as there: Bellman-Ford at
// a T, and at a negative cycle of weight a + b T (b < 0, for T = 0 is
// feasible) the next T is a / -b. A y with that T leaves a leftover that
// holds k weekend-off runs exactly when, with s_d = M - r_d the leftover runs
// at work on d,
//   sum over Mo..Fr of max(0, k - s_d) <= k
// (each weekend-off run works four of Mo..Fr; t_d >= k - s_d keeps every day
// of the other M - k runs within M - k). When it does, the weekend-off runs
// and the rest laid out in day order (or, when that makes runs of the second
// class, the rest's own best assignment) make an assignment with T
// consecutive runs: the bound met, so the fewest split runs. With no run of
// the second class too it is the best; else it is where the program's
// simplex starts. Of the y with T runs the one tried first has the most
// weekend-off runs of its own (up to W; the most is a shortest distance of
// the same system), which leaves the leftover the fewest to hold.
namespace fast {

constexpr int kNodes = 8;

struct Edge {
  int from, to;
  long bound;  // the weight is bound + perT * T
  int perT;
};

struct System {
  std::array<Edge, 27> edges{};
  int count = 0;
  void add(int from, int to, long bound, int perT) {
    edges[static_cast<std::size_t>(count++)] = {from, to, bound, perT};
  }
};

// S[first + length] - S[first] <= bound over a cyclic interval of starts.
void addInterval(System& sys, int first, int length, long bound) {
  const int end = first + length;
  if (end <= 7) {
    sys.add(first, end, bound, 0);
  } else {
    sys.add(first, end - 7, bound, -1);
  }
}

// The edges in the order they are relaxed: those running up the nodes by
// their first node upward, then those running down, downward, so that one
// sweep carries a distance along any path that turns seldom (the distances
// at the end do not depend on the order). The order depends on the nodes
// alone and is worked out once.
System systemOf(const std::array<Count, 7>& off, Count n, Count needed) {
  System built;
  for (int d = 0; d < 7; ++d) {
    addInterval(built, (d + 5) % 7, 3, off[static_cast<std::size_t>(d)]);  // runs of y off on d
    addInterval(built, (d + 1) % 7, 4,
                n - off[static_cast<std::size_t>(d)]);  // runs of y at work on d
  }
  for (int j = 0; j < 7; ++j) built.add(j + 1, j, 0, 0);  // y_j >= 0
  built.add(0, 7, 0, 1);                                  // S[7] - S[0] <= T
  built.add(7, 0, 0, -1);                                 // S[0] - S[7] <= -T
  built.add(3, 4, off[kSaturday] - needed, 0);            // y_3 <= off_Sa - W
  built.add(6, 7, off[kSunday] - needed, 0);              // y_6 <= off_Su - W
  static const std::array<int, 27> order = [&built] {
    std::array<int, 27> o{};
    for (int e = 0; e < built.count; ++e) o[static_cast<std::size_t>(e)] = e;
    std::stable_sort(o.begin(), o.begin() + built.count, [&built](int a, int b) {
      const Edge& x = built.edges[static_cast<std::size_t>(a)];
      const Edge& y = built.edges[static_cast<std::size_t>(b)];
      const bool xUp = x.from < x.to, yUp = y.from < y.to;
      if (xUp != yUp) return xUp;
      return xUp ? x.from < y.from : x.from > y.from;
    });
    return o;
  }();
  System sys;
  sys.count = built.count;
  for (int e = 0; e < built.count; ++e) {
    sys.edges[static_cast<std::size_t>(e)] =
        built.edges[static_cast<std::size_t>(order[static_cast<std::size_t>(e)])];
  }
  return sys;
}

// Bellman-Ford from a source joined to every node by 0. True with the
// distances when there is no negative cycle at T; else false with the next T
// to try (below T, and no feasible T above it).
bool feasible(const System& sys, long T, std::array<long, kNodes>& dist, long& next) {
  dist.fill(0);
  std::array<int, kNodes> via;
  via.fill(-1);
  for (int pass = 0; pass <= kNodes; ++pass) {
    bool relaxed = false;
    for (int e = 0; e < sys.count; ++e) {
      const Edge& edge = sys.edges[static_cast<std::size_t>(e)];
      const long through = dist[static_cast<std::size_t>(edge.from)] + edge.bound + edge.perT * T;
      if (through < dist[static_cast<std::size_t>(edge.to)]) {
        dist[static_cast<std::size_t>(edge.to)] = through;
        via[static_cast<std::size_t>(edge.to)] = e;
        relaxed = true;
      }
    }
    if (!relaxed) return true;
  }
  // A negative cycle: walk the path edges back far enough to stand on it.
  next = T - 1;
  int node = 0;
  for (int start = 0; start < kNodes; ++start) {
    if (via[static_cast<std::size_t>(start)] >= 0) node = start;
  }
  for (int i = 0; i < kNodes && via[static_cast<std::size_t>(node)] >= 0; ++i) {
    node = sys.edges[static_cast<std::size_t>(via[static_cast<std::size_t>(node)])].from;
  }
  long a = 0, b = 0;
  int at = node, length = 0;
  do {
    const int e = via[static_cast<std::size_t>(at)];
    if (e < 0) return false;
    a += sys.edges[static_cast<std::size_t>(e)].bound;
    b += sys.edges[static_cast<std::size_t>(e)].perT;
    at = sys.edges[static_cast<std::size_t>(e)].from;
  } while (at != node && ++length < kNodes);
  if (at == node && b < 0 && a + b * T < 0 && a >= 0) next = std::min(next, a / -b);
  return false;
}

// The most S[to] - S[from] can be at T: the shortest distance from `from` to
// `to` (the system has no negative cycle at T).
long mostDifference(const System& sys, long T, int from, int to) {
  constexpr long kFar = 1L << 50;
  std::array<long, kNodes> dist;
  dist.fill(kFar);
  dist[static_cast<std::size_t>(from)] = 0;
  for (int pass = 0; pass < kNodes; ++pass) {
    bool relaxed = false;
    for (int e = 0; e < sys.count; ++e) {
      const Edge& edge = sys.edges[static_cast<std::size_t>(e)];
      if (dist[static_cast<std::size_t>(edge.from)] == kFar) continue;
      const long through = dist[static_cast<std::size_t>(edge.from)] + edge.bound + edge.perT * T;
      if (through < dist[static_cast<std::size_t>(edge.to)]) {
        dist[static_cast<std::size_t>(edge.to)] = through;
        relaxed = true;
      }
    }
    if (!relaxed) break;
  }
  return dist[static_cast<std::size_t>(to)];
}

// Lays out days-off counts (each at most runs) in day order into `runs`
// runs of three distinct days, run i taking slots i, runs + i, 2 runs + i,
// and adds them to the counts per pattern. False for counts that do not lay
// out.
bool layOut(const std::array<long, 7>& left, long runs, PatternCounts& counts) {
  std::array<long, 8> blockEnd{};
  for (int d = 0; d < 7; ++d) {
    if (left[static_cast<std::size_t>(d)] < 0 || left[static_cast<std::size_t>(d)] > runs)
      return false;
    blockEnd[static_cast<std::size_t>(d + 1)] =
        blockEnd[static_cast<std::size_t>(d)] + left[static_cast<std::size_t>(d)];
  }
  if (blockEnd[7] != 3 * runs) return false;
  std::array<int, 3> day{1, 1, 1};
  for (long i = 1; i <= runs;) {
    int code = 0;
    long stretch = runs - i + 1;
    for (int k = 0; k < 3; ++k) {
      const long slot = k * runs + i;
      int& d = day[static_cast<std::size_t>(k)];
      while (blockEnd[static_cast<std::size_t>(d)] < slot) ++d;
      code = code * 10 + d;
      stretch = std::min(stretch, blockEnd[static_cast<std::size_t>(d)] - slot + 1);
    }
    counts[placeOf(3, code)] += static_cast<Count>(stretch);
    i += stretch;
  }
  return true;
}

// The assignment that the y of the prefix sums `dist` (T runs) makes with
// its leftover, when the leftover holds the weekend-off runs still needed
// (it then has T consecutive runs); nothing else.
std::optional<BestAssignment> assignmentFrom(const std::array<Count, 7>& off, Count n, Count needed,
                                             long T, const std::array<long, kNodes>& dist) {
  std::array<long, 7> y{};
  std::array<long, 7> left{};
  for (int d = 0; d < 7; ++d) left[static_cast<std::size_t>(d)] = off[static_cast<std::size_t>(d)];
  PatternCounts counts{};
  const std::array<int, 7> consecutive{123, 234, 345, 456, 567, 167, 127};
  for (int j = 0; j < 7; ++j) {
    y[static_cast<std::size_t>(j)] =
        dist[static_cast<std::size_t>(j + 1)] - dist[static_cast<std::size_t>(j)];
    if (y[static_cast<std::size_t>(j)] < 0) return std::nullopt;
    counts[placeOf(3, consecutive[static_cast<std::size_t>(j)])] +=
        static_cast<Count>(y[static_cast<std::size_t>(j)]);
    for (int k = 0; k < 3; ++k)
      left[static_cast<std::size_t>((j + k) % 7)] -= y[static_cast<std::size_t>(j)];
  }
  const long M = n - T;
  const long k = std::max(0L, needed - y[4] - y[5]);
  if (k > left[kSaturday] || k > left[kSunday] || k > M) return std::nullopt;
  // The third days of the k weekend-off runs: first what each weekday must
  // give, then the rest where there is room, Mo..Fr.
  std::array<long, 5> third{};
  long given = 0;
  for (int d = 0; d < 5; ++d) {
    const long mustGive = std::max(0L, k - (M - left[static_cast<std::size_t>(d)]));
    if (mustGive > left[static_cast<std::size_t>(d)]) return std::nullopt;
    third[static_cast<std::size_t>(d)] = mustGive;
    given += mustGive;
  }
  if (given > k) return std::nullopt;
  for (int d = 0; d < 5 && given < k; ++d) {
    const long more =
        std::min(k - given, left[static_cast<std::size_t>(d)] - third[static_cast<std::size_t>(d)]);
    third[static_cast<std::size_t>(d)] += more;
    given += more;
  }
  if (given < k) return std::nullopt;
  for (int d = 0; d < 5; ++d) {
    if (third[static_cast<std::size_t>(d)] == 0) continue;
    counts[placeOf(3, 100 * (d + 1) + 67)] +=
        static_cast<Count>(third[static_cast<std::size_t>(d)]);
    left[static_cast<std::size_t>(d)] -= third[static_cast<std::size_t>(d)];
  }
  left[kSaturday] -= k;
  left[kSunday] -= k;
  PatternCounts laid = counts;
  if (!layOut(left, M - k, laid)) return std::nullopt;
  BestAssignment a = assignmentOf(3, laid);
  if (a.splitCount2 != 0) {
    // The layout in day order made runs of the second class: the best
    // assignment of the rest may make none.
    std::array<Count, 7> rest{};
    for (int d = 0; d < 7; ++d)
      rest[static_cast<std::size_t>(d)] = static_cast<Count>(left[static_cast<std::size_t>(d)]);
    const BestAssignment restBest = bestAssignment(3, rest);
    for (std::size_t j = 0; j < counts.size(); ++j) counts[j] += restBest.patternCount[j];
    a = assignmentOf(3, counts);
  }
  if (a.splitRuns != M) return std::nullopt;
  return a;
}

// What the way above finds: an assignment with the fewest split runs and at
// least `needed` weekend-off runs, when it finds one; the best when it has
// no run of the second class too.
struct Found {
  std::optional<BestAssignment> assignment;
  bool best = false;
};

// Two of the y with the most runs are tried: the one with the most
// weekend-off runs of its own, then the one the search for T ended on.
Found threeDaysOff(const std::array<Count, 7>& off, Count needed, Count plainSplitRuns) {
  const Count n = runCountOf(3, off);
  System sys = systemOf(off, n, needed);
  std::array<long, kNodes> found{};
  long T = n - plainSplitRuns;  // the rule allows no more consecutive runs than none does
  for (;;) {
    if (T < 0) return {};
    long next = 0;
    if (feasible(sys, T, found, next)) break;
    T = next;
  }
  const long weekendRuns = std::min<long>(needed, mostDifference(sys, T, 4, 6));
  sys.add(6, 4, -weekendRuns, 0);
  std::array<long, kNodes> most{};
  long unused = 0;
  Found f;
  if (feasible(sys, T, most, unused)) f.assignment = assignmentFrom(off, n, needed, T, most);
  if (!f.assignment || f.assignment->splitCount2 != 0) {
    std::optional<BestAssignment> other = assignmentFrom(off, n, needed, T, found);
    if (other && (!f.assignment || other->splitCount2 < f.assignment->splitCount2))
      f.assignment = other;
  }
  // The bound met and no run of the second class: nothing ranks above it.
  f.best = f.assignment && f.assignment->splitCount2 == 0;
  return f;
}

}  // namespace fast

}  // namespace

// Two days off: k runs of 67 leave n - k runs for the other days off, which
// lay out (as the engine lays out days off: in day order, run i taking every
// (n-k)-th slot) exactly when no day is left more than n - k times; so the
// most is min(Sa, Su, n - the most of Mo..Fr).
//
// Three days off: k weekend-off runs {Sa, Su, t}, t_d of them with third day
// d (Mo..Fr, sum k, t_d <= off_d), leave n - k runs that lay out exactly when
// no day is left more than n - k times: Sa and Su never are (off <= n), Mo..Fr
// when t_d >= off_d - (n - k). Such t exist exactly when
//   phi(k) = sum over Mo..Fr of max(0, off_d - (n - k)) - k <= 0
// (the weekdays hold at least 3n - Sa - Su >= n >= k days off, so the t_d <=
// off_d leave room). phi is convex with phi(0) = 0, so the k that qualify
// form an interval from 0: the most is the largest k <= min(Sa, Su) with
// phi(k) <= 0, found by halving.
Count mostWeekendsOff(int offDaysPerRun, const std::array<Count, 7>& off) {
  const Count n = runCountOf(offDaysPerRun, off);
  const Count top = std::min(off[kSaturday], off[kSunday]);
  if (offDaysPerRun == 2) {
    Count weekday = 0;
    for (int d = 0; d < 5; ++d) weekday = std::max(weekday, off[static_cast<std::size_t>(d)]);
    return std::max<Count>(0, std::min(top, n - weekday));
  }
  const auto fits = [&](Count k) {
    long over = 0;
    for (int d = 0; d < 5; ++d)
      over += std::max<long>(0, off[static_cast<std::size_t>(d)] - (n - k));
    return over <= k;
  };
  Count lo = 0, hi = top;  // fits(lo); the answer is in lo..hi
  while (lo < hi) {
    const Count mid = lo + (hi - lo + 1) / 2;
    if (fits(mid)) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return lo;
}

// Three days off. The weekend-off patterns are 167 and 567 (consecutive) and
// 267, 367, 467 (2-1 splits), so the weekend rule does not reduce to the
// plain best; the integer program over the 35 patterns (an equation per day,
// a row for at least W weekend-off runs, the split runs ranked first and the
// second class next) is solved by solvePatternProgram: its relaxation by the
// simplex in whole numbers, and a whole optimal vertex is optimal for the
// whole numbers too (every whole assignment is a point of the relaxation,
// and none is better than its optimum, at either rank). A vertex that is
// not whole has its first fractional least value rounded up and held, and is
// solved again (no whole assignment does better than that rounding); only
// what stays fractional after that goes to the branch and bound. Before any of it: the plain
// best, when it already has W weekend-off runs, is the answer (no assignment
// ranks above it, with or without the rule); and most weeks are settled
// without the program by fast::threeDaysOff.
WeekendBest weekendBest(int offDaysPerRun, const std::array<Count, 7>& offByDay, Count needed,
                        const BestAssignment& plain) {
  WeekendBest b;
  b.needed = needed;
  b.most = mostWeekendsOff(offDaysPerRun, offByDay);
  b.reached = needed <= b.most;
  if (!b.reached) return b;
  const Count plainWeekends = weekendsOffOf(offDaysPerRun, plain.patternCount);
  if (plainWeekends >= needed) {
    b.best = plain;
  } else if (offDaysPerRun == 2) {
    b.best = twoDaysOff(offByDay, needed);
  } else if (const fast::Found quick = fast::threeDaysOff(offByDay, needed, plain.splitRuns);
             quick.best) {
    b.best = *quick.assignment;
  } else {
    // The simplex starts where the way above ended, when it found the
    // fewest split runs.
    const PatternCounts* start = quick.assignment ? &quick.assignment->patternCount : nullptr;
    const std::optional<ProgramSolution> s =
        solvePatternProgram(countsProgram(offDaysPerRun, offByDay, needed, true), start);
    if (!s) throw InternalError("no assignment has the weekend-off runs that the counts allow");
    b.best = assignmentOf(offDaysPerRun, s->count);
    b.byBranchAndBound = s->method == ProgramMethod::BranchAndBound;
  }
  b.weekendsOff = weekendsOffOf(offDaysPerRun, b.best.patternCount);
  return b;
}

Count WeekendTradeOff::splitRunsAt(Count w) const {
  if (corners.empty() || w < corners.front().weekendsOff || w > corners.back().weekendsOff) {
    throw InternalError("a weekend count outside the trade-off");
  }
  std::size_t i = 0;
  while (i + 1 < corners.size() && corners[i + 1].weekendsOff <= w) ++i;
  if (i + 1 == corners.size()) return corners[i].splitRuns;
  const TradeOffPoint a = corners[i], c = corners[i + 1];
  const long rise = static_cast<long>(c.splitRuns - a.splitRuns) * (w - a.weekendsOff);
  return static_cast<Count>(a.splitRuns + rise / (c.weekendsOff - a.weekendsOff));
}

namespace {

// Keeps the corners of points given in ascending w: a point on the line
// through the last two kept ones replaces the last.
void addPoint(std::vector<TradeOffPoint>& corners, TradeOffPoint p) {
  const std::size_t n = corners.size();
  if (n >= 2) {
    const TradeOffPoint a = corners[n - 2], b = corners[n - 1];
    const long left =
        static_cast<long>(b.splitRuns - a.splitRuns) * (p.weekendsOff - b.weekendsOff);
    const long right =
        static_cast<long>(p.splitRuns - b.splitRuns) * (b.weekendsOff - a.weekendsOff);
    if (left == right) {
      corners[n - 1] = p;
      return;
    }
  }
  corners.push_back(p);
}

// The fewest split runs with at least w weekend-off runs, for one w: with two
// days off the plain fewest of the rest (see twoDaysOff); with three the
// fast way when it finds an assignment (its bound met), else the program.
Count fewestSplitRunsAt(int offDays, const std::array<Count, 7>& off, Count w, Count plainSplitRuns,
                        const PatternProgram& program) {
  if (offDays == 2) {
    std::array<Count, 7> rest = off;
    rest[kSaturday] -= w;
    rest[kSunday] -= w;
    return fewestSplitRuns(2, rest);
  }
  const fast::Found quick = fast::threeDaysOff(off, w, plainSplitRuns);
  if (quick.assignment) return quick.assignment->splitRuns;
  const std::optional<ProgramSolution> s = solvePatternProgram(program);
  if (!s) throw InternalError("no assignment has the weekend-off runs that the counts allow");
  return static_cast<Count>(s->value[0]);
}

}  // namespace

// Each w is the program of weekendBest with the split runs alone ranked. Its
// relaxation at w is solved by the simplex in whole numbers; when the optimal
// vertex is whole, the same basis stays optimal as the right-hand side w of
// the weekend row grows (the reduced costs do not depend on it) for as long
// as it stays feasible, and the vertex moves by a fixed column per step: when
// that column is whole too, every vertex on the way is whole, so optimal for
// whole numbers, and the fewest split runs grow by a fixed whole number per
// step. One solve covers that stretch; the next starts past its end. Where
// the vertex or the column is not whole, the counts are taken one by one
// (fewestSplitRunsAt, exact), the simplex tried again after a stretch that
// doubles (up to 64) while it keeps failing.
WeekendTradeOff weekendTradeOff(int offDaysPerRun, const std::array<Count, 7>& offByDay,
                                Count from) {
  constexpr int kWeekendRow = 7;
  constexpr Count kLongestStretch = 64;
  WeekendTradeOff t;
  const Count most = mostWeekendsOff(offDaysPerRun, offByDay);
  if (from > most) throw InternalError("a trade-off from beyond the most weekend-off runs");
  const Count plainSplitRuns = fewestSplitRuns(offDaysPerRun, offByDay);
  PatternProgram p = countsProgram(offDaysPerRun, offByDay, from, false);
  ExactSimplex simplex;
  Count stretch = 1;
  for (Count w = from; w <= most;) {
    p.rows[kWeekendRow].rhs = w;
    if (simplex.solve(p) == ExactSimplex::Status::Optimal && simplex.whole()) {
      const auto split = static_cast<Count>(simplex.levelNumerator(0) / simplex.denominator());
      const ExactSimplex::Ray ray = simplex.alongRow(kWeekendRow);
      addPoint(t.corners, {w, split});
      if (ray.whole) {
        const long room = most - w;
        const long steps = ray.steps < 0 ? room : std::min(ray.steps, room);
        if (steps > 0) {
          const auto end = static_cast<Count>(w + steps);
          addPoint(t.corners, {end, static_cast<Count>(split + steps * ray.perStep[0])});
        }
        w = static_cast<Count>(w + steps + 1);
        stretch = 1;
        continue;
      }
      ++w;
    }
    // One by one for a stretch.
    const Count end = std::min(most, static_cast<Count>(w + stretch - 1));
    for (; w <= end; ++w) {
      p.rows[kWeekendRow].rhs = w;
      addPoint(t.corners, {w, fewestSplitRunsAt(offDaysPerRun, offByDay, w, plainSplitRuns, p)});
    }
    stretch = std::min(kLongestStretch, 2 * stretch);
  }
  return t;
}

}  // namespace planning
