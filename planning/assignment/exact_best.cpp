#include "planning/assignment/exact_best.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "core/fault.h"
#include "core/pattern_codes.h"

namespace planning {

namespace {

using pattern_codes::Split;

// Counts up to this keep every value the simplex forms a whole number below
// 2^51 (see simplex::pivot).
constexpr Count kMaxRunCount = 16384;

constexpr int kDays = 7;

// The exact method without a solver.
//
// The most runs with consecutive days off: y[i] runs take the consecutive
// pattern starting on day i (0 = Mo). The other runs take what is left of
// each day, r[d] = offByDay[d] - (runs of y off on d); leftover days split
// into M = runCount - sum(y) runs of distinct days exactly when no day is
// left more than M times (lay them out in day order, run i taking every M-th
// slot). So y is feasible when, for every day d,
//   (runs of y with d off)    <= offByDay[d]
//   (runs of y without d off) <= runCount - offByDay[d],
// each a sum of y over a cyclic interval of starts. With the prefix sums
// S[j] = y[0] + ... + y[j-1] (S[0] = 0, S[7] = T = sum(y)) every such sum is
// S[b] - S[a], or S[b] - S[a] + T when the interval wraps past Su; with T
// fixed the constraints (and y >= 0) are a difference-constraint system on
// the eight S, feasible exactly when its graph has no negative cycle
// (Bellman-Ford), and then with whole S: the shortest distances from a
// source joined to every node by 0, which are the same whatever order the
// edges are relaxed in. The totals T that are feasible form an interval from
// 0 (y = 0 is feasible); the largest, T*, is at most the bound of any set of
// intervals that together hold every start (each y counted at least once),
// and the least such bound is where the search starts. An infeasible T shows
// a negative cycle of weight a + b*T with b < 0 (it is not negative at
// T = 0), and no T above a / -b is feasible; the next T is that bound (a
// Newton step). Every assignment with the fewest split runs has
// sum(y) = T*, and any such y with its leftover laid out is one of them: a
// leftover run with consecutive days off would give a larger T.
//
// Then the fewest runs of the second class among the assignments with the
// most consecutive runs: the linear program of the counts (one equation per
// day, one more holding the consecutive runs at T*) solved by the simplex
// method from the basis of the first step's assignment, in whole numbers.
// Often that assignment is already the optimum: a few dual solutions, the
// ones the simplex most often ends on, bound the second class from below, and
// when one of them meets the assignment's count (and its columns are a basis,
// so the simplex would start there) the simplex is not run, for it would end
// where it starts.

// The intervals of starts the constraints bound, in this order: for each
// day d, the starts whose pattern has d off (bound offByDay[d]), then those
// whose pattern has not (bound runCount - offByDay[d]). Bound kNoBound is 0.
constexpr int kIntervals = 2 * kDays;
constexpr int kNoBound = kIntervals;
constexpr int kBounds = kIntervals + 1;

// The nodes of the constraint graph: the prefix sums S[0..7].
constexpr int kNodes = kDays + 1;
// Its edges: one per interval, one per y >= 0, and the two that hold
// S[7] - S[0] at T.
constexpr int kEdges = kIntervals + kDays + 2;

// Room for the least sets of intervals that hold every start (56 with
// three days off, fewer with two) and for the dual solutions kept.
constexpr int kMaxCovers = 64;
constexpr int kIntervalsPerCover = 4;
// The bound of an unused place among the covers.
constexpr float kNoCover = 1e30f;
constexpr int kMaxDuals = 64;

struct Interval {
  int first = 0, length = 0;
};

constexpr Interval intervalOf(int offDays, int i) {
  const int d = i / 2;
  if (i % 2 == 0) return {(d - offDays + 8) % kDays, offDays};
  return {(d + 1) % kDays, kDays - offDays};
}

// The equations of the second step are 0..6 (the days) and 7 (the
// consecutive runs); kNoRow stands for none.
constexpr int kRows = 8;
constexpr int kConsecutiveRow = 7;
constexpr std::uint8_t kNoRow = 9;
// The equations a pattern's column can have a 1 in: three days and the
// consecutive runs.
constexpr int kRowsPerPattern = 4;

// The dual solutions are whole numbers at this scale.
constexpr int kDualScale = 12;

using Dual = std::array<int, kRows>;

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
constexpr std::array<Dual, 6> kDualShapes3{{
    {-28, 8, -16, -4, -4, -16, 8, 12},
    {-24, 0, -12, 0, -12, -12, 12, 12},
    {-24, 12, -12, -12, 0, -12, 0, 12},
    {-20, 4, -20, 4, -8, -8, 4, 12},
    {-16, -4, -4, -16, 8, -4, 8, -12},
    {-8, -8, 4, -8, 4, -8, 4, 0},
}};

// An edge of the constraint graph: S[to] - S[from] <= bound + perTotal * T.
struct Edge {
  std::uint8_t from, to, bound;
  std::int8_t perTotal;
};

using Graph = std::array<Edge, kEdges>;

// The edges in the order they are relaxed: those running up the nodes by
// their first node upward, then those running down by their first node
// downward, so that one sweep carries a distance along any path that turns
// seldom.
constexpr Graph graphFor(int offDays) {
  Graph all{};
  int n = 0;
  for (int i = 0; i < kIntervals; ++i) {
    const Interval in = intervalOf(offDays, i);
    const int end = in.first + in.length;
    const auto bound = static_cast<std::uint8_t>(i);
    if (end <= kDays) {
      all[n++] = {static_cast<std::uint8_t>(in.first), static_cast<std::uint8_t>(end), bound, 0};
    } else {  // wraps past Su: S[end - 7] - S[first] <= bound - T
      all[n++] = {static_cast<std::uint8_t>(in.first), static_cast<std::uint8_t>(end - kDays),
                  bound, -1};
    }
  }
  for (int d = 0; d < kDays; ++d) {  // y[d] >= 0
    all[n++] = {static_cast<std::uint8_t>(d + 1), static_cast<std::uint8_t>(d), kNoBound, 0};
  }
  all[n++] = {0, kDays, kNoBound, 1};   // S[7] - S[0] <= T
  all[n++] = {kDays, 0, kNoBound, -1};  // S[0] - S[7] <= -T
  const auto before = [](const Edge& x, const Edge& y) {
    const bool xUp = x.from < x.to, yUp = y.from < y.to;
    if (xUp != yUp) return xUp;
    return xUp ? x.from < y.from : x.from > y.from;
  };
  for (int i = 1; i < kEdges; ++i) {  // a stable insertion sort
    const Edge e = all[i];
    int j = i;
    for (; j > 0 && before(e, all[j - 1]); --j) all[j] = all[j - 1];
    all[j] = e;
  }
  return all;
}

template <int OffDays>
constexpr Graph kGraph = graphFor(OffDays);

// The patterns of a variant in ascending order of their codes (the order of
// pattern_codes::all, held to it when the tables are made), as bit sets of
// their days off, Mo the lowest: known to the compiler, so that the reduced
// costs of the simplex are sums of values it keeps in registers.
constexpr int patternCountOf(int offDays) {
  return offDays == 2 ? 21 : 35;
}

template <int OffDays>
constexpr std::array<std::uint8_t, patternCountOf(OffDays)> patternDays() {
  std::array<std::uint8_t, patternCountOf(OffDays)> out{};
  int n = 0;
  for (unsigned days = 1; days < 1u << kDays; ++days) {
    if (std::popcount(days) == OffDays) out[n++] = static_cast<std::uint8_t>(days);
  }
  // Ascending codes are the day sets in lexicographic order of their days.
  const auto before = [](unsigned x, unsigned y) {
    while ((x & -x) == (y & -y)) {
      x &= x - 1;
      y &= y - 1;
    }
    return (x & -x) < (y & -y);
  };
  for (int i = 1; i < n; ++i) {
    const std::uint8_t m = out[i];
    int j = i;
    for (; j > 0 && before(m, out[j - 1]); --j) out[j] = out[j - 1];
    out[j] = m;
  }
  return out;
}

template <int OffDays>
constexpr auto kPatternDays = patternDays<OffDays>();

// True when the days of a set follow each other round the week.
constexpr bool consecutiveDays(unsigned days) {
  const int n = std::popcount(days);
  for (int start = 0; start < kDays; ++start) {
    unsigned run = 0;
    for (int k = 0; k < n; ++k) run |= 1u << ((start + k) % kDays);
    if (run == days) return true;
  }
  return false;
}

// The patterns of a variant as the method needs them, in the order of
// pattern_codes::all, and the interval covers and dual solutions of the
// steps. Worked out once per variant.
struct Tables {
  int offDays = 0;
  int patterns = 0;
  std::array<std::uint8_t, pattern_codes::kMaxPatterns> days{};  // a bit per day off, Mo the lowest
  std::array<Split, pattern_codes::kMaxPatterns> split{};        // split class
  std::array<bool, pattern_codes::kMaxPatterns> second{};        // split class Second
  std::array<int, kDays> consecutive{};     // the consecutive pattern starting on day i
  std::array<std::int8_t, 1000> indexOf{};  // index of a code, -1 for none
  // The equations a pattern's column has a 1 in: its days, then the
  // consecutive runs' for a consecutive pattern; kNoRow fills the rest.
  std::array<std::array<std::uint8_t, kRowsPerPattern>, pattern_codes::kMaxPatterns> rows{};
  // The least sets of intervals that together hold every start, each as the
  // sum of its bounds: so many times runCount and so many times each day's
  // count (the bound of the runs with d off is offByDay[d], of those
  // without runCount - offByDay[d]). Held by term, for all covers at once,
  // as floats (whole numbers, see consecutive::coverBound); the unused
  // places hold a bound no count reaches.
  std::array<std::array<float, kMaxCovers>, kDays> coverPerDay{};
  std::array<float, kMaxCovers> coverPerRun{};
  std::array<float, kMaxCovers> coverUnused{};
  int coverCount = 0;
  int coverSpan = 0;  // coverCount rounded up to a multiple of 4
  // The same covers as floors under the split runs: runCount less the bound.
  std::array<SplitRunsFloor, kMaxCovers> floors{};
  // Solutions of the dual of the second step's linear program, times
  // kDualScale: weights y of the equations (the days 0..6, then the
  // consecutive runs) with y . column <= kDualScale * cost for every pattern.
  // By weak duality y . right-hand side bounds the fewest of the second class
  // from below; an assignment that meets the bound is optimal. Held by
  // equation, for all duals at once, as floats (whole numbers, see
  // settled::secondMeetsDualBound).
  std::array<std::array<float, kMaxDuals>, kRows> dualByRow{};
  int dualCount = 0;
};

void addCovers(Tables& t) {
  std::array<unsigned, kIntervals> held{};
  for (int i = 0; i < kIntervals; ++i) {
    const Interval in = intervalOf(t.offDays, i);
    for (int k = 0; k < in.length; ++k) held[i] |= 1u << ((in.first + k) % kDays);
  }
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
    bool least = true;
    for (int i = 0; i < kIntervals && least; ++i) {
      if ((set >> i & 1) && holdsAll(set, i)) least = false;
    }
    if (!least || t.coverCount == kMaxCovers) continue;
    const int k = t.coverCount++;
    SplitRunsFloor& floor = t.floors[static_cast<std::size_t>(k)];
    floor.perRun = 1;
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
  t.coverSpan = (t.coverCount + 3) / 4 * 4;
}

void addDuals(Tables& t) {
  std::array<Dual, kMaxDuals> kept{};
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

void addPatterns(Tables& t) {
  t.indexOf.fill(-1);
  const auto codes = pattern_codes::all(t.offDays);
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
  for (int start = 0; start < kDays; ++start) {
    std::uint8_t mask = 0;
    for (int k = 0; k < t.offDays; ++k) {
      mask |= static_cast<std::uint8_t>(1u << ((start + k) % kDays));
    }
    for (int j = 0; j < t.patterns; ++j) {
      if (t.days[j] == mask) t.consecutive[start] = j;
    }
  }
  for (int j = 0; j < t.patterns; ++j) {
    int n = 0;
    for (int d = 0; d < kDays; ++d) {
      if (t.days[j] >> d & 1) t.rows[j][n++] = static_cast<std::uint8_t>(d);
    }
    if (t.split[j] == Split::None) t.rows[j][n++] = kConsecutiveRow;
    for (int k = n; k < kRowsPerPattern; ++k) t.rows[j][k] = kNoRow;
  }
}

// The patterns known to the compiler are those of pattern_codes, with the
// same consecutive ones.
template <int OffDays>
void checkPatternDays(const Tables& t) {
  constexpr auto& days = kPatternDays<OffDays>;
  bool same = t.patterns == static_cast<int>(days.size());
  for (int j = 0; same && j < t.patterns; ++j) {
    same = t.days[j] == days[j] && (t.split[j] == Split::None) == consecutiveDays(days[j]);
  }
  if (!same) throw InternalError("the exact method's patterns are not those of the variant");
}

Tables tablesFor(int offDays) {
  Tables t;
  t.offDays = offDays;
  addPatterns(t);
  if (offDays == 2) {
    checkPatternDays<2>(t);
  } else {
    checkPatternDays<3>(t);
  }
  addCovers(t);
  addDuals(t);
  return t;
}

const Tables& tablesOf(int offDays) {
  static const Tables two = tablesFor(2), three = tablesFor(3);
  return offDays == 2 ? two : three;
}

namespace consecutive {

using Bounds = std::array<long, kBounds>;
using Distances = std::array<long, kNodes>;

Bounds boundsOf(const std::array<Count, kDays>& off, Count runCount) {
  Bounds bound{};
  for (int d = 0; d < kDays; ++d) {
    bound[static_cast<std::size_t>(2 * d)] = off[d];
    bound[static_cast<std::size_t>(2 * d + 1)] = runCount - off[d];
  }
  bound[kNoBound] = 0;
  return bound;
}

// The least bound of the interval covers, and of runCount: no T above it is
// feasible. Every bound is worked out at once: whole numbers below 2^24
// (at most four counts up to kMaxRunCount), exact as floats.
long coverBound(const Tables& t, const std::array<Count, kDays>& off, Count runCount) {
  const int n = t.coverSpan;
  std::array<float, kMaxCovers> sum = t.coverUnused;
  const auto runs = static_cast<float>(runCount);
  for (int k = 0; k < n; ++k) sum[k] += t.coverPerRun[k] * runs;
  for (int d = 0; d < kDays; ++d) {
    const auto count = static_cast<float>(off[d]);
    const auto& perDay = t.coverPerDay[d];
    for (int k = 0; k < n; ++k) sum[k] += perDay[k] * count;
  }
  std::array<float, 4> least{runs, runs, runs, runs};
  for (int k = 0; k < n; k += 4) {
    for (int m = 0; m < 4; ++m) least[m] = std::min(least[m], sum[k + m]);
  }
  return static_cast<long>(std::min(std::min(least[0], least[1]), std::min(least[2], least[3])));
}

// One relaxation of an edge; `changed` records that a distance fell.
inline void relax(Distances& dist, std::size_t from, std::size_t to, long weight, bool& changed) {
  const long through = dist[from] + weight;
  const bool lower = through < dist[to];
  dist[to] = lower ? through : dist[to];
  changed |= lower;
}

// Bellman-Ford from a source joined to every node by 0, at most eight sweeps
// over the edges of kGraph<OffDays>, unrolled. The distances when they come
// to rest (no negative cycle at T); nullopt when they do not.
template <int OffDays, std::size_t... E>
std::optional<Distances> restingDistances(const Bounds& bound, long T, std::index_sequence<E...>) {
  constexpr const Graph& g = kGraph<OffDays>;
  Distances dist{};
  for (int sweep = 0; sweep < kNodes; ++sweep) {
    bool changed = false;
    (relax(dist, g[E].from, g[E].to, bound[g[E].bound] + g[E].perTotal * T, changed), ...);
    if (!changed) return dist;
  }
  return std::nullopt;
}

std::optional<Distances> restingDistances(int offDays, const Bounds& bound, long T) {
  if (offDays == 2) return restingDistances<2>(bound, T, std::make_index_sequence<kEdges>{});
  return restingDistances<3>(bound, T, std::make_index_sequence<kEdges>{});
}

// The next total to try after an infeasible T: below T and no lower than
// T*. Bellman-Ford again, keeping the edge into each node on its shortest
// path: after eight sweeps there is a negative cycle, and one that the path
// edges close gives the Newton step; failing that, one less.
long newtonStep(const Graph& g, const Bounds& bound, long T) {
  std::array<long, kEdges> weight;
  for (int e = 0; e < kEdges; ++e) weight[e] = bound[g[e].bound] + g[e].perTotal * T;
  Distances dist{};
  std::array<int, kNodes> via;
  via.fill(-1);
  for (int sweep = 0; sweep < kNodes; ++sweep) {
    for (int e = 0; e < kEdges; ++e) {
      const long through = dist[g[e].from] + weight[e];
      if (through < dist[g[e].to]) {
        dist[g[e].to] = through;
        via[g[e].to] = e;
      }
    }
  }
  for (int start = 0; start < kNodes; ++start) {
    int node = start;
    for (int i = 0; i < kNodes && via[node] >= 0; ++i) node = g[via[node]].from;
    if (via[node] < 0) continue;
    long a = 0, b = 0;
    int at = node;
    int length = 0;
    do {
      const Edge& edge = g[via[at]];
      a += bound[edge.bound];
      b += edge.perTotal;
      at = edge.from;
    } while (at != node && via[at] >= 0 && ++length < kNodes);
    if (at != node || b >= 0 || a < 0 || a + b * T >= 0) continue;
    return std::min(T - 1, a / -b);
  }
  return T - 1;
}

// The most consecutive runs T* and the prefix sums S of the consecutive runs
// that take them.
struct MostConsecutive {
  long total = 0;
  Distances prefix{};
};

// nullopt when the method finds no feasible total (counts that no assignment
// meets never reach here: they are refused before).
std::optional<MostConsecutive> mostConsecutive(const Tables& t, const std::array<Count, kDays>& off,
                                               Count runCount) {
  const Bounds bound = boundsOf(off, runCount);
  const Graph& g = t.offDays == 2 ? kGraph<2> : kGraph<3>;
  for (long T = coverBound(t, off, runCount); T >= 0; T = newtonStep(g, bound, T)) {
    if (const auto dist = restingDistances(t.offDays, bound, T)) return MostConsecutive{T, *dist};
  }
  return std::nullopt;
}

// The leftover days in day order into M runs: run i takes slots i, M + i,
// ...; a stretch of runs whose slots fall in the same days takes one pattern.
// False when a slot pattern is no pattern (counts that cannot be met).
bool layOutLeftover(const Tables& t, const std::array<long, kNodes>& blockEnd, long M,
                    BestAssignment& out) {
  std::array<int, 3> day{1, 1, 1};
  for (long i = 1; i <= M;) {
    int code = 0;
    long stretch = M - i + 1;
    for (int k = 0; k < t.offDays; ++k) {
      const long slot = k * M + i;
      int& d = day[static_cast<std::size_t>(k)];
      while (blockEnd[static_cast<std::size_t>(d)] < slot) ++d;
      code = code * 10 + d;
      stretch = std::min(stretch, blockEnd[static_cast<std::size_t>(d)] - slot + 1);
    }
    const int j = t.indexOf[static_cast<std::size_t>(code)];
    if (j < 0) return false;
    out.patternCount[j] += static_cast<Count>(stretch);
    if (t.split[j] != Split::None) out.splitRuns += static_cast<Count>(stretch);
    if (t.second[j]) out.splitCount2 += static_cast<Count>(stretch);
    i += stretch;
  }
  return true;
}

// The assignment with the most consecutive runs, the leftover days laid out,
// with its totals (it meets the counts by its making); nullopt when the
// method finds no feasible total.
struct FirstStep {
  BestAssignment assignment;
  long mostConsecutiveRuns = 0;
};

std::optional<FirstStep> fewestSplits(const Tables& t, const std::array<Count, kDays>& off,
                                      Count runCount) {
  const auto most = mostConsecutive(t, off, runCount);
  if (!most) return std::nullopt;
  FirstStep first;
  first.mostConsecutiveRuns = most->total;
  std::array<Count, kDays> left = off;
  for (int i = 0; i < kDays; ++i) {
    const long y = most->prefix[i + 1] - most->prefix[i];
    if (y < 0) return std::nullopt;
    first.assignment.patternCount[t.consecutive[i]] += static_cast<Count>(y);
    for (int k = 0; k < t.offDays; ++k) left[(i + k) % kDays] -= static_cast<Count>(y);
  }
  const long M = runCount - most->total;
  std::array<long, kNodes> blockEnd{};
  for (int d = 0; d < kDays; ++d) {
    if (left[d] < 0 || left[d] > M) return std::nullopt;
    blockEnd[d + 1] = blockEnd[d] + left[d];
  }
  if (blockEnd[kDays] != M * t.offDays) return std::nullopt;
  if (!layOutLeftover(t, blockEnd, M, first.assignment)) return std::nullopt;
  return first;
}

}  // namespace consecutive

namespace settled {

// True when no assignment with as few split runs has fewer of the second
// class than the one found.
bool secondIsFewest(int offDays, const std::array<Count, kDays>& off, const BestAssignment& found) {
  if (found.splitCount2 == 0) return true;
  if (offDays != 2) return false;
  // Two days off: no split run has both Sa and Su (neighbours), so the split
  // runs with Sa or Su off, the first class, are the leftover Sa and Su, at
  // most min(Sa, M) + min(Su, M) and at most M.
  const Count M = found.splitRuns;
  const Count weekend = std::min(M, std::min(off[5], M) + std::min(off[6], M));
  return found.splitCount2 == M - weekend;
}

// True when one of the dual solutions proves that no assignment of the
// linear program (whole or not) with the most consecutive runs has fewer of
// the second class than the one found. Every bound is worked out (whole
// numbers well below 2^24, exact as floats), then the largest taken.
bool secondMeetsDualBound(const Tables& t, const std::array<Count, kDays>& off,
                          long mostConsecutiveRuns, const BestAssignment& found) {
  // The unused places bound at 0, below any count of the second class that
  // gets here (at least 1).
  std::array<float, kMaxDuals> bound{};
  for (int i = 0; i < kRows; ++i) {
    const auto rhs = static_cast<float>(i < kDays ? off[i] : mostConsecutiveRuns);
    const auto& y = t.dualByRow[i];
    for (int k = 0; k < kMaxDuals; ++k) bound[k] += y[k] * rhs;
  }
  std::array<float, 4> largest{bound[0], bound[1], bound[2], bound[3]};
  for (int k = 4; k < kMaxDuals; k += 4) {
    for (int m = 0; m < 4; ++m) largest[m] = std::max(largest[m], bound[k + m]);
  }
  const float most = std::max(std::max(largest[0], largest[1]), std::max(largest[2], largest[3]));
  return most >= static_cast<float>(kDualScale * found.splitCount2);
}

// The columns of the patterns an assignment uses, as bit sets of their
// equations.
std::array<std::uint8_t, kRows + 1> supportColumns(const Tables& t, const BestAssignment& found,
                                                   int& n) {
  std::array<std::uint8_t, kRows + 1> columns{};
  n = 0;
  for (int j = 0; j < t.patterns && n <= kRows; ++j) {
    if (found.patternCount[j] <= 0) continue;
    std::uint8_t bits = 0;
    for (std::uint8_t row : t.rows[j]) {
      if (row < kRows) bits |= static_cast<std::uint8_t>(1u << row);
    }
    columns[static_cast<std::size_t>(n++)] = bits;
  }
  return columns;
}

// True when the columns are independent modulo 2, and so over the rationals
// (a minor odd is not 0).
bool independentModTwo(std::array<std::uint8_t, kRows + 1> columns, int n) {
  for (int k = 0; k < n; ++k) {
    const std::uint8_t v = columns[static_cast<std::size_t>(k)];
    if (v == 0) return false;
    const std::uint8_t lead = static_cast<std::uint8_t>(v & -v);
    for (int m = k + 1; m < n; ++m) {
      if (columns[static_cast<std::size_t>(m)] & lead) columns[static_cast<std::size_t>(m)] ^= v;
    }
  }
  return true;
}

// True when the columns are independent over the rationals, by elimination
// modulo a prime above every minor of eight columns of 0s and 1s (at most
// 8^4 by Hadamard's bound), so that a minor is 0 modulo the prime only when
// it is 0.
bool independentOverRationals(const std::array<std::uint8_t, kRows + 1>& columns, int n) {
  constexpr long kPrime = 1000003;
  std::array<std::array<long, kRows>, kRows> basis{};
  std::array<int, kRows> lead{};
  for (int m = 0; m < n; ++m) {
    std::array<long, kRows> v{};
    for (int i = 0; i < kRows; ++i) v[i] = columns[static_cast<std::size_t>(m)] >> i & 1;
    for (int k = 0; k < m; ++k) {
      const auto& b = basis[static_cast<std::size_t>(k)];
      const long c = v[static_cast<std::size_t>(lead[k])];
      if (c == 0) continue;
      const long piv = b[static_cast<std::size_t>(lead[k])];
      for (int i = 0; i < kRows; ++i) v[i] = ((v[i] * piv - c * b[i]) % kPrime + kPrime) % kPrime;
    }
    int at = -1;
    for (int i = 0; i < kRows && at < 0; ++i) {
      if (v[i] != 0) at = i;
    }
    if (at < 0) return false;
    basis[static_cast<std::size_t>(m)] = v;
    lead[m] = at;
  }
  return true;
}

// True when the columns of the patterns the assignment uses are linearly
// independent; then the simplex started from the assignment has it as its
// first basis. Modulo 2 first, which settles nearly every assignment.
bool supportIndependent(const Tables& t, const BestAssignment& found) {
  int n = 0;
  const auto columns = supportColumns(t, found, n);
  if (n > kRows) return false;
  return independentModTwo(columns, n) || independentOverRationals(columns, n);
}

}  // namespace settled

// The simplex method on the linear program of the counts, kept fraction-free:
// every value is a whole number, D times its value in the usual form, D the
// determinant of the basis, and the divisions are exact; so the optimum is
// exact, and when its vertex is whole it is the optimum of the whole-number
// problem as well. Gives back nullopt for a vertex that is not whole and for
// anything the method does not reach (the solver takes those).
//
// Of the tableau only the columns of the artificials (one per equation, in
// the basis at the start) are kept, with the right-hand side: the tableau is
// those columns times the program's, so the column of a pattern is the sum of
// the artificial columns of the equations it has a 1 in, and the reduced
// costs are worked out from the rows of the costly basic variables. These are
// the very values the full tableau holds, so every choice of entering and
// leaving variable is the one it makes. (Every value is a whole number well
// below 2^53, so sums and products are exact in any order.)
namespace simplex {

using Column = std::array<double, kRows>;

// The steps optimize takes at most, and those among them that take the most
// negative reduced cost (after them the first negative, which cannot cycle).
constexpr int kMaxSteps = 200;
constexpr int kSteepestSteps = 40;

// The artificials' columns 0..7, the right-hand side, then a column of 0
// for kNoRow.
constexpr int kRhs = kRows;
constexpr int kColumns = kRows + 2;

// basis[i] is the pattern of row i, or -1 - i for row i's artificial.
struct Tableau {
  // Whole numbers, held in doubles: every value the method forms is a whole
  // number below 2^51, which doubles hold, add and multiply exactly.
  double det = 1;
  alignas(16) std::array<Column, kColumns> column{};
  std::array<int, kRows> basis{};
};

// The basis of the artificials: the counts as they are.
Tableau artificialBasis(const std::array<Count, kDays>& off, long mostConsecutive) {
  Tableau b;
  for (int i = 0; i < kRows; ++i) {
    b.column[i][i] = 1;
    b.column[kRhs][i] = static_cast<double>(i < kDays ? off[i] : mostConsecutive);
    b.basis[i] = -1 - i;
  }
  return b;
}

// The tableau column of pattern j.
Column columnOf(const Tables& t, const Tableau& b, int j) {
  const auto& rows = t.rows[j];
  const Column &c0 = b.column[rows[0]], &c1 = b.column[rows[1]], &c2 = b.column[rows[2]],
               &c3 = b.column[rows[3]];
  Column c;
  for (int i = 0; i < kRows; ++i) c[i] = (c0[i] + c1[i]) + (c2[i] + c3[i]);
  return c;
}

// The tableau entry of row i, pattern j.
double entry(const Tables& t, const Tableau& b, int i, int j) {
  const auto& rows = t.rows[j];
  return (b.column[rows[0]][i] + b.column[rows[1]][i]) +
         (b.column[rows[2]][i] + b.column[rows[3]][i]);
}

// Multiplies row i by -1.
void negate(Tableau& b, int i, Column& entering) {
  for (int c = 0; c <= kRhs; ++c) b.column[c][i] = -b.column[c][i];
  entering[i] = -entering[i];
}

// The whole number nearest to v, for |v| < 2^51: between 2^52 and 2^53 a
// double holds whole numbers only, so the sum rounds to one (IEEE arithmetic
// as the compiler keeps it without -ffast-math).
inline double nearestWhole(double v) {
  constexpr double kShift = 6755399441055744.0;  // 1.5 * 2^52
  return (v + kShift) - kShift;
}

// Pivots on row p for the pattern q whose tableau column is `entering`: every
// other row becomes (pivot * row - entering[row] * pivot row) / D, the pivot
// row stays, and the pivot is the new D. Every entry of a fraction-free
// tableau is a minor of the first one; a minor with the first objective row
// (minus the sum of the equations) is a sum of at most eight without it.
// With eight 0/1 equations over pattern columns and right-hand sides up to
// kMaxRunCount, Hadamard's bound keeps the entries of the pattern columns
// below 8 * 8^4 = 2^15 and those of the right-hand side below
// 8 * 8^4 * 8 * 2^14 < 2^32, so every product stays below 2^47. The
// division by the old D is exact; it is taken as a product with 1 / D, off
// by less than a half for quotients below 2^51, and rounded.
// The columns with a 1 in one row.
constexpr std::array<Column, kRows> kUnitColumns = [] {
  std::array<Column, kRows> unit{};
  for (int i = 0; i < kRows; ++i) unit[i][i] = 1;
  return unit;
}();

// Which columns a pivot works out: all of them, or the artificials' alone
// (when the right-hand side is known at the end, see startFrom).
enum class RightHandSide { Pivoted, Left };

void pivot(Tableau& b, int p, int q, const Column& enteringColumn,
           RightHandSide rhs = RightHandSide::Pivoted) {
  const Column entering = enteringColumn;  // the columns are written below
  const double piv = entering[p];
  const double det = b.det;
  const double inverse = 1 / det;
  // Row p is scaled by D and left without the entering column's share, so
  // that after the division it stays as it is (D * v / D rounds to v as any
  // exact quotient does), and every column is one loop.
  const Column& atP = kUnitColumns[static_cast<std::size_t>(p)];
  Column scale, others;
  for (int i = 0; i < kRows; ++i) {
    scale[i] = piv + (det - piv) * atP[i];
    others[i] = entering[i] - entering[i] * atP[i];
  }
  const int last = rhs == RightHandSide::Pivoted ? kRhs : kRhs - 1;
  for (int k = 0; k <= last; ++k) {
    Column& c = b.column[k];
    const double atPivot = c[p];
    if (atPivot == 0 && piv == det) continue;  // the column stays as it is
    if (k < kRows && k != p && b.basis[k] == -1 - k) {
      // The artificial of row k is still basic: its column is D in row k,
      // and becomes the new D there.
      c[k] = piv;
      continue;
    }
    if (det == 1) {
      for (int i = 0; i < kRows; ++i) c[i] = scale[i] * c[i] - others[i] * atPivot;
    } else {
      for (int i = 0; i < kRows; ++i) {
        c[i] = nearestWhole((scale[i] * c[i] - others[i] * atPivot) * inverse);
      }
    }
  }
  b.det = piv;
  b.basis[p] = q;
}

// Which objective optimize minimizes: the artificials left in the basis, or
// the runs of the second class.
enum class Objective { Artificials, Second };

// The reduced cost of pattern J, times D: D * its cost less the sum of the
// costly rows over its column (its days, and the consecutive runs' row for a
// consecutive pattern).
template <int OffDays, std::size_t J>
inline double reducedCost(const Column& costly, double ownCost, const Tables& t) {
  constexpr unsigned days = kPatternDays<OffDays>[J];
  double sum = consecutiveDays(days) ? costly[kConsecutiveRow] : 0;
  for (int d = 0; d < kDays; ++d) {
    if (days >> d & 1) sum += costly[static_cast<std::size_t>(d)];
  }
  return (t.second[J] ? ownCost : 0) - sum;
}

// The entering pattern and its reduced cost (times D); pattern -1 when none
// is negative (the basis is optimal).
struct Entering {
  int pattern = -1;
  double reducedCost = 0;
};

// The most negative reduced cost, the first of equals; after kSteepestSteps
// the first negative. The least is found over four running minima (the
// least of whole numbers does not depend on the order), then its first place.
template <int OffDays, std::size_t... J>
Entering enteringOf(const Tables& t, const Column& costly, double ownCost, int step,
                    std::index_sequence<J...>) {
  constexpr std::size_t n = sizeof...(J);
  const std::array<double, n> reduced{reducedCost<OffDays, J>(costly, ownCost, t)...};
  if (step >= kSteepestSteps) {
    for (std::size_t j = 0; j < n; ++j) {
      if (reduced[j] < 0) return {static_cast<int>(j), reduced[j]};
    }
    return {};
  }
  std::array<double, 4> least{0, 0, 0, 0};
  std::size_t j = 0;
  for (; j + 4 <= n; j += 4) {
    for (std::size_t k = 0; k < 4; ++k) least[k] = std::min(least[k], reduced[j + k]);
  }
  for (; j < n; ++j) least[0] = std::min(least[0], reduced[j]);
  const double m = std::min(std::min(least[0], least[1]), std::min(least[2], least[3]));
  if (m >= 0) return {};
  for (j = 0; reduced[j] != m; ++j) {
  }
  return {static_cast<int>(j), m};
}

Entering enteringPattern(const Tables& t, const Column& costly, double ownCost, int step) {
  if (t.offDays == 2) {
    return enteringOf<2>(t, costly, ownCost, step, std::make_index_sequence<patternCountOf(2)>{});
  }
  return enteringOf<3>(t, costly, ownCost, step, std::make_index_sequence<patternCountOf(3)>{});
}

// The costly rows' sums over each artificial column: the dual solution of
// the basis times D, from which the reduced costs follow. The costly rows
// are those of the artificials, or of the patterns of the second class.
Column costlySums(const Tables& t, const Tableau& b, Objective objective) {
  Column costlyRow;
  for (int i = 0; i < kRows; ++i) {
    const int v = b.basis[i];
    costlyRow[i] = (objective == Objective::Artificials ? v < 0 : v >= 0 && t.second[v]) ? 1 : 0;
  }
  Column costly;
  for (int r = 0; r < kRows; ++r) {
    double sum = 0;
    for (int i = 0; i < kRows; ++i) sum += costlyRow[i] * b.column[r][i];
    costly[r] = sum;
  }
  return costly;
}

// The same sums after a pivot on row p for an entering pattern of reduced
// cost z: the objective row of the tableau, pivoted as every other row is,
// (pivot * row + z * pivot row) / D, the pivot row as it was before.
Column costlySumsAfter(const Column& costly, const Column& pivotRow, double piv, double det,
                       double z) {
  Column next;
  const double inverse = 1 / det;
  for (int k = 0; k < kRows; ++k)
    next[k] = nearestWhole((piv * costly[k] + z * pivotRow[k]) * inverse);
  return next;
}

// The leaving row for an entering column: the least ratio of right-hand side
// to a positive entry, the lower basic variable of equals. -1 when no entry
// is positive.
int leavingRow(const Tableau& b, const Column& entering) {
  const Column& rhs = b.column[kRhs];
  int p = -1;
  for (int i = 0; i < kRows; ++i) {
    if (entering[i] <= 0) continue;
    if (p < 0) {
      p = i;
      continue;
    }
    const double lhs = rhs[i] * entering[p];
    const double right = rhs[p] * entering[i];
    if (lhs < right || (lhs == right && b.basis[i] < b.basis[p])) p = i;
  }
  return p;
}

// Minimizes the objective over the patterns. False when the method does not
// come to an end within its steps.
bool optimize(const Tables& t, Tableau& b, Objective objective) {
  Column costly = costlySums(t, b, objective);
  for (int step = 0; step < kMaxSteps; ++step) {
    const double ownCost = objective == Objective::Second ? b.det : 0;
    const Entering q = enteringPattern(t, costly, ownCost, step);
    if (q.pattern < 0) return true;
    const Column entering = columnOf(t, b, q.pattern);
    const int p = leavingRow(b, entering);
    if (p < 0) return false;
    Column pivotRow;
    for (int k = 0; k < kRows; ++k) pivotRow[k] = b.column[k][p];
    const double det = b.det;
    pivot(b, p, q.pattern, entering);
    costly = costlySumsAfter(costly, pivotRow, b.det, det, q.reducedCost);
  }
  return false;
}

// Brings the patterns of a known assignment into the basis, each in place of
// the first artificial whose row it has an entry in. When they are
// independent the basic solution is that assignment, a feasible start
// without the first phase: the right-hand side is then D times the
// assignment's runs (the basis has one solution, and the assignment meets
// the counts with the other artificials at 0), set at the end rather than
// pivoted. False when they are not independent.
bool startFrom(const Tables& t, Tableau& b, const BestAssignment& known) {
  for (int j = 0; j < t.patterns; ++j) {
    if (known.patternCount[j] <= 0) continue;
    Column entering = columnOf(t, b, j);
    int p = -1;
    for (int i = 0; i < kRows && p < 0; ++i) {
      if (b.basis[i] < 0 && entering[i] != 0) p = i;
    }
    if (p < 0) return false;
    if (entering[p] < 0) negate(b, p, entering);
    pivot(b, p, j, entering, RightHandSide::Left);
  }
  for (int i = 0; i < kRows; ++i) {
    const int v = b.basis[i];
    b.column[kRhs][i] = v < 0 ? 0 : b.det * known.patternCount[v];
  }
  return true;
}

// The first phase: the artificials out by minimizing their sum. False when
// some are left above 0 or the method does not end.
bool firstPhase(const Tables& t, Tableau& b) {
  if (!optimize(t, b, Objective::Artificials)) return false;
  double left = 0;
  for (int i = 0; i < kRows; ++i) {
    if (b.basis[i] < 0) left += b.column[kRhs][i];
  }
  return left == 0;
}

// Pivots every artificial still in the basis (at 0) out for the first
// pattern with an entry in its row. A row without pattern entries is implied
// by the others and keeps its artificial. False for an artificial above 0.
bool driveOutArtificials(const Tables& t, Tableau& b) {
  for (int i = 0; i < kRows; ++i) {
    if (b.basis[i] >= 0) continue;
    if (b.column[kRhs][i] != 0) return false;
    for (int j = 0; j < t.patterns; ++j) {
      if (entry(t, b, i, j) == 0) continue;
      Column entering = columnOf(t, b, j);
      if (entering[i] < 0) negate(b, i, entering);  // its right side is 0
      pivot(b, i, j, entering);
      break;
    }
  }
  return true;
}

// The assignment of the basic solution, with its totals, checked against
// the counts; nullopt when a value is not whole or not above 0, an
// artificial is left above 0, or the counts are not met.
std::optional<BestAssignment> vertexOf(const Tables& t, const Tableau& b,
                                       const std::array<Count, kDays>& off) {
  BestAssignment found;
  std::array<Count, kDays> met{};
  const double inverse = 1 / b.det;
  for (int i = 0; i < kRows; ++i) {
    const int v = b.basis[i];
    // Whole exactly when D divides the right-hand side (quotients below 2^32
    // are off by less than a half as products with 1 / D, see pivot).
    const double value = nearestWhole(b.column[kRhs][i] * inverse);
    if (value * b.det != b.column[kRhs][i] || value < 0) return std::nullopt;
    if (v < 0) {
      if (value != 0) return std::nullopt;
      continue;
    }
    const auto runs = static_cast<Count>(value);
    found.patternCount[v] = runs;
    for (int d = 0; d < kDays; ++d) met[d] += (t.days[v] >> d & 1) * runs;
    if (t.split[v] != Split::None) found.splitRuns += runs;
    if (t.second[v]) found.splitCount2 += runs;
  }
  if (met != off) return std::nullopt;
  return found;
}

std::optional<BestAssignment> fewestSecond(const Tables& t, const std::array<Count, kDays>& off,
                                           long mostConsecutive, const BestAssignment& known) {
  Tableau b = artificialBasis(off, mostConsecutive);
  if (!startFrom(t, b, known)) {
    b = artificialBasis(off, mostConsecutive);
    if (!firstPhase(t, b)) return std::nullopt;
  }
  if (!driveOutArtificials(t, b)) return std::nullopt;
  if (!optimize(t, b, Objective::Second)) return std::nullopt;
  return vertexOf(t, b, off);
}

}  // namespace simplex
}  // namespace

bool exactBestAssignment(int offDaysPerRun, const std::array<Count, 7>& offByDay, Count runCount,
                         BestAssignment& out) {
  if (runCount > kMaxRunCount) return false;
  const Tables& t = tablesOf(offDaysPerRun);
  const auto first = consecutive::fewestSplits(t, offByDay, runCount);
  if (!first) return false;
  const BestAssignment& found = first->assignment;
  // The simplex started from an assignment that is already optimal ends on
  // it (every step it could take keeps the vertex), so a dual bound that the
  // assignment meets, with the assignment's columns a basis, settles it.
  if (settled::secondIsFewest(offDaysPerRun, offByDay, found) ||
      (settled::secondMeetsDualBound(t, offByDay, first->mostConsecutiveRuns, found) &&
       settled::supportIndependent(t, found))) {
    out = found;
    return true;
  }
  const auto fewest = simplex::fewestSecond(t, offByDay, first->mostConsecutiveRuns, found);
  if (!fewest || fewest->splitRuns != found.splitRuns) return false;
  out = *fewest;
  return true;
}

bool exactFewestSplitRuns(int offDaysPerRun, const std::array<Count, 7>& offByDay, Count runCount,
                          Count& splitRuns) {
  if (runCount > kMaxRunCount) return false;
  // Every run the most consecutive runs leave is split (the leftover laid out
  // has no consecutive run, see fewestSplits).
  const auto most = consecutive::mostConsecutive(tablesOf(offDaysPerRun), offByDay, runCount);
  if (!most) return false;
  splitRuns = static_cast<Count>(runCount - most->total);
  return true;
}

std::span<const SplitRunsFloor> splitRunsFloors(int offDaysPerRun) {
  pattern_codes::all(offDaysPerRun);  // refuses any other number of days off
  const Tables& t = tablesOf(offDaysPerRun);
  return {t.floors.data(), static_cast<std::size_t>(t.coverCount)};
}

}  // namespace planning
