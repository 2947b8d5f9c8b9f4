#include "planning/assignment/most_consecutive.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace planning::exact::consecutive {

namespace {

// Its edges: one per interval, one per y >= 0, and the two that hold
// S[7] - S[0] at T.
constexpr int kEdges = kIntervals + kDays + 2;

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

using Bounds = std::array<long, kBounds>;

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

}  // namespace

// Why the first step is exact.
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
std::optional<MostConsecutive> mostConsecutive(const Tables& t, const std::array<Count, kDays>& off,
                                               Count runCount) {
  const Bounds bound = boundsOf(off, runCount);
  const Graph& g = t.offDays == 2 ? kGraph<2> : kGraph<3>;
  for (long T = coverBound(t, off, runCount); T >= 0; T = newtonStep(g, bound, T)) {
    if (const auto dist = restingDistances(t.offDays, bound, T)) return MostConsecutive{T, *dist};
  }
  return std::nullopt;
}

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

}  // namespace planning::exact::consecutive
