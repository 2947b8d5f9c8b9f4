#include "planning/exact_best.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "core/pattern_codes.h"

namespace {

using pattern_codes::Split;

// Counts up to this keep every value the simplex forms a whole number below
// 2^51 (see simplex::pivot).
constexpr Count kMaxRunCount = 16384;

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
// whose pattern has not (bound runCount - offByDay[d]). Bound 14 is 0.
constexpr int kIntervals = 14;

struct Interval {
  int first = 0, length = 0;
};

Interval intervalOf(int offDays, int i) {
  const int d = i / 2;
  if (i % 2 == 0) return {(d - offDays + 8) % 7, offDays};
  return {(d + 1) % 7, 7 - offDays};
}

// The equations of the second step are 0..6 (the days) and 7 (the
// consecutive runs); kNoRow stands for none.
constexpr int kRows = 8;
constexpr std::uint8_t kNoRow = 9;

// The dual solutions are whole numbers at this scale.
constexpr int kDualScale = 12;

// The dual solutions the simplex most often ends on, up to turning the week
// (every turn is tried; those that are no dual solution are dropped): for
// two days off, then for three.
constexpr std::array<std::array<int, kRows>, 5> kDualShapes2{{
    {-18, -6, -6, -18, 6, -18, 6, 12},
    {-9, -3, 9, -3, 3, 3, 3, -6},
    {-9, 3, 3, 3, -3, 9, -3, -6},
    {-6, -6, -6, 6, -6, -6, 6, 0},
    {-6, -6, 6, -6, 6, -6, 6, 0},
}};
constexpr std::array<std::array<int, kRows>, 6> kDualShapes3{{
    {-28, 8, -16, -4, -4, -16, 8, 12},
    {-24, 0, -12, 0, -12, -12, 12, 12},
    {-24, 12, -12, -12, 0, -12, 0, 12},
    {-20, 4, -20, 4, -8, -8, 4, 12},
    {-16, -4, -4, -16, 8, -4, 8, -12},
    {-8, -8, 4, -8, 4, -8, 4, 0},
}};

// An edge of the constraint graph: S[to] - S[from] <= bound + b * T.
struct Edge {
  std::uint8_t from, to, bound;
  std::int8_t b;
};

// The patterns of a variant as the method needs them, in the order of
// pattern_codes::all, and the constraint graph and interval covers of the
// first step. Worked out once per variant.
struct Tables {
  int offDays = 0;
  int patterns = 0;
  std::array<std::uint8_t, pattern_codes::kMaxPatterns> days{};  // a bit per day off, Mo the lowest
  std::array<Split, pattern_codes::kMaxPatterns> split{};        // split class
  std::array<bool, pattern_codes::kMaxPatterns> second{};        // split class Second
  std::array<int, 7> consecutive{};         // the consecutive pattern starting on day i
  std::array<std::int8_t, 1000> indexOf{};  // index of a code, -1 for none
  // The equations a pattern's column has a 1 in: its days, then the
  // consecutive runs' (7) for a consecutive pattern; kNoRow fills the rest.
  std::array<std::array<std::uint8_t, 4>, pattern_codes::kMaxPatterns> rows{};
  // What a run of each pattern adds to the days off of each day (0..6), to
  // the split runs (7) and to those of the second class (8).
  std::array<std::array<Count, pattern_codes::kMaxPatterns>, 9> weight{};
  // The edges in the order they are relaxed: those running up the nodes by
  // their first node upward, then those running down by their first node
  // downward, so that one sweep carries a distance along any path that turns
  // seldom.
  std::array<Edge, 23> edges{};
  // The least sets of intervals that together hold every start, as indices
  // of their bounds (kIntervals, bound 0, filling the unused places).
  std::array<std::array<std::uint8_t, 4>, 64> covers{};
  int coverCount = 0;
  // Solutions of the dual of the second step's linear program, times
  // kDualScale: weights y of the equations (the days 0..6, then the
  // consecutive runs) with y . column <= kDualScale * cost for every pattern.
  // By weak duality y . right-hand side bounds the fewest of the second class
  // from below; an assignment that meets the bound is optimal.
  std::array<std::array<int, kRows>, 64> duals{};
  int dualCount = 0;
};

void addCovers(Tables& t) {
  std::array<unsigned, kIntervals> held{};
  for (int i = 0; i < kIntervals; ++i) {
    const Interval in = intervalOf(t.offDays, i);
    for (int k = 0; k < in.length; ++k) held[i] |= 1u << ((in.first + k) % 7);
  }
  const auto holdsAll = [&](unsigned set, int without) {
    unsigned starts = 0;
    for (int i = 0; i < kIntervals; ++i) {
      if ((set >> i & 1) && i != without) starts |= held[i];
    }
    return starts == 0x7f;
  };
  for (unsigned set = 1; set < 1u << kIntervals; ++set) {
    if (std::popcount(set) > 4 || !holdsAll(set, -1)) continue;
    // The two intervals of one day hold every start between them: bound
    // runCount, where the search would start anyway.
    if (std::popcount(set) == 2 && (set & (set >> 1) & 0x1555u) != 0) continue;
    bool least = true;
    for (int i = 0; i < kIntervals && least; ++i) {
      if ((set >> i & 1) && holdsAll(set, i)) least = false;
    }
    if (!least || t.coverCount == static_cast<int>(t.covers.size())) continue;
    auto& cover = t.covers[static_cast<std::size_t>(t.coverCount++)];
    cover.fill(kIntervals);
    int k = 0;
    for (int i = 0; i < kIntervals; ++i) {
      if (set >> i & 1) cover[static_cast<std::size_t>(k++)] = static_cast<std::uint8_t>(i);
    }
  }
}

void addEdges(Tables& t) {
  std::array<Edge, 23> all{};
  int n = 0;
  for (int i = 0; i < kIntervals; ++i) {
    const Interval in = intervalOf(t.offDays, i);
    const int end = in.first + in.length;
    const auto bound = static_cast<std::uint8_t>(i);
    if (end <= 7) {
      all[n++] = {static_cast<std::uint8_t>(in.first), static_cast<std::uint8_t>(end), bound, 0};
    } else {  // wraps past Su: S[end - 7] - S[first] <= bound - T
      all[n++] = {static_cast<std::uint8_t>(in.first), static_cast<std::uint8_t>(end - 7), bound,
                  -1};
    }
  }
  for (int d = 0; d < 7; ++d) {  // y[d] >= 0
    all[n++] = {static_cast<std::uint8_t>(d + 1), static_cast<std::uint8_t>(d), kIntervals, 0};
  }
  all[n++] = {0, 7, kIntervals, 1};   // S[7] - S[0] <= T
  all[n++] = {7, 0, kIntervals, -1};  // S[0] - S[7] <= -T
  std::stable_sort(all.begin(), all.end(), [](const Edge& x, const Edge& y) {
    const bool xUp = x.from < x.to, yUp = y.from < y.to;
    if (xUp != yUp) return xUp;
    return xUp ? x.from < y.from : x.from > y.from;
  });
  t.edges = all;
}

void addDuals(Tables& t) {
  const auto isDual = [&t](const std::array<int, kRows>& y) {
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
    for (const auto& shape : shapes) {
      for (int turn = 0; turn < 7; ++turn) {
        std::array<int, kRows> y{};
        for (int d = 0; d < 7; ++d) y[d] = shape[(d + turn) % 7];
        y[7] = shape[7];
        const auto end = t.duals.begin() + t.dualCount;
        if (!isDual(y) || std::find(t.duals.begin(), end, y) != end ||
            t.dualCount == static_cast<int>(t.duals.size())) {
          continue;
        }
        t.duals[static_cast<std::size_t>(t.dualCount++)] = y;
      }
    }
  };
  if (t.offDays == 2) {
    add(kDualShapes2);
  } else {
    add(kDualShapes3);
  }
}

Tables tablesFor(int offDays) {
  Tables t;
  t.offDays = offDays;
  t.indexOf.fill(-1);
  const auto codes = pattern_codes::all(offDays);
  t.patterns = static_cast<int>(codes.size());
  for (int j = 0; j < t.patterns; ++j) {
    t.indexOf[static_cast<std::size_t>(codes[j])] = static_cast<std::int8_t>(j);
    t.split[j] = pattern_codes::splitOf(codes[j], offDays);
    t.second[j] = t.split[j] == Split::Second;
    for (int c = codes[j]; c > 0; c /= 10)
      t.days[j] |= static_cast<std::uint8_t>(1u << (c % 10 - 1));
  }
  for (int start = 0; start < 7; ++start) {
    std::uint8_t mask = 0;
    for (int k = 0; k < offDays; ++k) mask |= static_cast<std::uint8_t>(1u << ((start + k) % 7));
    for (int j = 0; j < t.patterns; ++j) {
      if (t.days[j] == mask) t.consecutive[start] = j;
    }
  }
  for (int j = 0; j < t.patterns; ++j) {
    int n = 0;
    for (int d = 0; d < 7; ++d) {
      if (t.days[j] >> d & 1) t.rows[j][n++] = static_cast<std::uint8_t>(d);
    }
    if (t.split[j] == Split::None) t.rows[j][n++] = 7;
    for (int k = n; k < 4; ++k) t.rows[j][k] = kNoRow;
    for (int d = 0; d < 7; ++d) t.weight[d][j] = t.days[j] >> d & 1;
    t.weight[7][j] = t.split[j] != Split::None;
    t.weight[8][j] = t.second[j];
  }
  addEdges(t);
  addCovers(t);
  addDuals(t);
  return t;
}

const Tables& tablesOf(int offDays) {
  static const Tables two = tablesFor(2), three = tablesFor(3);
  return offDays == 2 ? two : three;
}

// Totals the split classes of an assignment and checks it against the counts.
bool totalled(const Tables& t, const std::array<Count, 7>& off, BestAssignment& a) {
  std::array<Count, 9> sum{};
  for (std::size_t r = 0; r < sum.size(); ++r) {
    Count s = 0;
    for (std::size_t j = 0; j < a.patternCount.size(); ++j) s += t.weight[r][j] * a.patternCount[j];
    sum[r] = s;
  }
  Count least = 0;
  for (Count runs : a.patternCount) least = std::min(least, runs);
  a.splitRuns = sum[7];
  a.splitCount2 = sum[8];
  if (least < 0) return false;
  for (int d = 0; d < 7; ++d) {
    if (sum[static_cast<std::size_t>(d)] != off[d]) return false;
  }
  return true;
}

namespace exact {

// Bellman-Ford from a source joined to every node by 0, at most eight sweeps.
// Gives back true with the distances (a solution) when there is no negative
// cycle at T; else false with the next total to try, below T and no lower
// than T*.
bool solve(const Tables& t, const std::array<long, kIntervals + 1>& bound, long T,
           std::array<long, 8>& dist, long& next) {
  std::array<long, 23> weight;
  for (int e = 0; e < 23; ++e) weight[e] = bound[t.edges[e].bound] + t.edges[e].b * T;
  dist.fill(0);
  std::array<int, 8> via;  // edge into the node on its shortest path
  via.fill(-1);
  for (int pass = 0; pass < 8; ++pass) {
    bool relaxed = false;
    for (int e = 0; e < 23; ++e) {
      const Edge& edge = t.edges[e];
      const long through = dist[edge.from] + weight[e];
      if (through < dist[edge.to]) {
        dist[edge.to] = through;
        via[edge.to] = e;
        relaxed = true;
      }
    }
    if (!relaxed) return true;
  }
  // Still relaxing after eight sweeps: there is a negative cycle. One that the
  // path edges close gives the Newton step; failing that, one less.
  next = T - 1;
  for (int start = 0; start < 8; ++start) {
    int node = start;
    for (int i = 0; i < 8 && via[node] >= 0; ++i) node = t.edges[via[node]].from;
    if (via[node] < 0) continue;
    long a = 0, b = 0;
    int at = node;
    int length = 0;
    do {
      const Edge& edge = t.edges[via[at]];
      a += bound[edge.bound];
      b += edge.b;
      at = edge.from;
    } while (at != node && via[at] >= 0 && ++length < 8);
    if (at != node || b >= 0 || a < 0 || a + b * T >= 0) continue;
    next = std::min(next, a / -b);
    break;
  }
  return false;
}

// The most consecutive runs T* and the prefix sums S of the consecutive runs
// that take them; false when the method finds no feasible total (counts that
// no assignment meets never reach here: they are refused before).
bool mostConsecutive(const Tables& t, const std::array<Count, 7>& off, Count runCount, long& T,
                     std::array<long, 8>& S) {
  std::array<long, kIntervals + 1> bound;
  for (int d = 0; d < 7; ++d) {
    bound[static_cast<std::size_t>(2 * d)] = off[d];
    bound[static_cast<std::size_t>(2 * d + 1)] = runCount - off[d];
  }
  bound[kIntervals] = 0;
  T = runCount;
  for (int c = 0; c < t.coverCount; ++c) {
    const auto& cover = t.covers[static_cast<std::size_t>(c)];
    T = std::min(T, bound[cover[0]] + bound[cover[1]] + bound[cover[2]] + bound[cover[3]]);
  }
  for (;;) {
    if (T < 0) return false;
    long next = 0;
    if (solve(t, bound, T, S, next)) return true;
    T = next;
  }
}

// The assignment with the most consecutive runs, the leftover days laid out,
// with its totals (it meets the counts by its making); false when the method
// finds no feasible total.
bool fewestSplits(const Tables& t, const std::array<Count, 7>& off, Count runCount,
                  BestAssignment& out, long& mostConsecutiveRuns) {
  const int offDays = t.offDays;
  long T = 0;
  std::array<long, 8> S{};
  if (!mostConsecutive(t, off, runCount, T, S)) return false;
  mostConsecutiveRuns = T;
  std::array<Count, 7> left = off;
  for (int i = 0; i < 7; ++i) {
    const long y = S[i + 1] - S[i];
    if (y < 0) return false;
    out.patternCount[t.consecutive[i]] += static_cast<Count>(y);
    for (int k = 0; k < offDays; ++k) left[(i + k) % 7] -= static_cast<Count>(y);
  }
  // The leftover in day order into M runs: run i takes slots i, M + i, ...
  const long M = runCount - T;
  std::array<long, 8> blockEnd{};
  for (int d = 0; d < 7; ++d) {
    if (left[d] < 0 || left[d] > M) return false;
    blockEnd[d + 1] = blockEnd[d] + left[d];
  }
  if (blockEnd[7] != M * offDays) return false;
  std::array<int, 3> day{1, 1, 1};
  for (long i = 1; i <= M;) {
    int code = 0;
    long stretch = M - i + 1;
    for (int k = 0; k < offDays; ++k) {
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

// True when no assignment with as few split runs has fewer of the second
// class than the one found.
bool secondIsFewest(int offDays, const std::array<Count, 7>& off, const BestAssignment& found) {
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
// the second class than the one found.
bool secondMeetsDualBound(const Tables& t, const std::array<Count, 7>& off,
                          long mostConsecutiveRuns, const BestAssignment& found) {
  std::array<long, kRows> rhs{};
  for (int d = 0; d < 7; ++d) rhs[static_cast<std::size_t>(d)] = off[d];
  rhs[7] = mostConsecutiveRuns;
  const long target = static_cast<long>(kDualScale) * found.splitCount2;
  for (int k = 0; k < t.dualCount; ++k) {
    const auto& y = t.duals[static_cast<std::size_t>(k)];
    long bound = 0;
    for (int i = 0; i < kRows; ++i) bound += y[i] * rhs[i];
    if (bound >= target) return true;
  }
  return false;
}

// True when the columns of the patterns the assignment uses are linearly
// independent; then the simplex started from the assignment has it as its
// first basis. Checked modulo a prime: independent there, independent over
// the rationals (a minor not 0 modulo p is not 0); false may be wrong, which
// only costs the simplex.
bool supportIndependent(const Tables& t, const BestAssignment& found) {
  constexpr long kPrime = 1000003;
  std::array<std::array<long, kRows>, kRows> basis{};
  std::array<int, kRows> lead{};
  int n = 0;
  for (int j = 0; j < t.patterns; ++j) {
    if (found.patternCount[j] <= 0) continue;
    if (n == kRows) return false;
    std::array<long, kRows> v{};
    for (std::uint8_t row : t.rows[j]) {
      if (row < kRows) v[row] = 1;
    }
    for (int k = 0; k < n; ++k) {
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
    basis[static_cast<std::size_t>(n)] = v;
    lead[n++] = at;
  }
  return true;
}

}  // namespace exact

// The simplex method on the linear program of the counts, kept fraction-free:
// every value is a whole number, D times its value in the usual form, D the
// determinant of the basis, and the divisions are exact; so the optimum is
// exact, and when its vertex is whole it is the optimum of the whole-number
// problem as well. Gives back false for a vertex that is not whole and for
// anything the method does not reach (the solver takes those).
//
// Of the tableau only the columns of the artificials (one per equation, in
// the basis at the start) are kept, with the right-hand side: the tableau is
// those columns times the program's, so the column of a pattern is the sum of
// the artificial columns of the equations it has a 1 in, and the reduced
// costs are worked out from the rows of the costly basic variables. These are
// the very values the full tableau holds, so every choice of entering and
// leaving variable is the one it makes.
namespace simplex {

using Column = std::array<double, kRows>;

// basis[i] is the pattern of row i, or -1 - i for row i's artificial.
struct Basis {
  // Whole numbers, held in doubles: every value the method forms is a whole
  // number below 2^51, which doubles hold, add and multiply exactly.
  double det = 1;
  // The artificials' columns 0..7, the right-hand side, then a column of 0
  // for kNoRow.
  std::array<Column, kRows + 2> column{};
  std::array<int, kRows> basis{};
};

constexpr int kRhs = kRows;

// The basis of the artificials: the counts as they are.
void start(const std::array<Count, 7>& off, long mostConsecutive, Basis& b) {
  b = Basis{};
  for (int i = 0; i < kRows; ++i) {
    b.column[i][i] = 1;
    b.column[kRhs][i] = static_cast<double>(i < 7 ? off[i] : mostConsecutive);
    b.basis[i] = -1 - i;
  }
}

// The tableau column of pattern j.
Column columnOf(const Tables& t, const Basis& b, int j) {
  const auto& rows = t.rows[j];
  const Column &c0 = b.column[rows[0]], &c1 = b.column[rows[1]], &c2 = b.column[rows[2]],
               &c3 = b.column[rows[3]];
  Column c;
  for (int i = 0; i < kRows; ++i) c[i] = (c0[i] + c1[i]) + (c2[i] + c3[i]);
  return c;
}

// The tableau entry of row i, pattern j.
double entry(const Tables& t, const Basis& b, int i, int j) {
  const auto& rows = t.rows[j];
  return (b.column[rows[0]][i] + b.column[rows[1]][i]) +
         (b.column[rows[2]][i] + b.column[rows[3]][i]);
}

// Multiplies row i by -1.
void negate(Basis& b, int i, Column& entering) {
  for (int c = 0; c <= kRhs; ++c) b.column[c][i] = -b.column[c][i];
  entering[i] = -entering[i];
}

// The whole number nearest to v, for |v| < 2^51: between 2^52 and 2^53 a
// double holds whole numbers only, so the sum rounds to one (IEEE arithmetic
// as the compiler keeps it without -ffast-math).
double nearestWhole(double v) {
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
void pivot(Basis& b, int p, int q, const Column& entering) {
  const double piv = entering[p];
  const double det = b.det;
  const auto update = [&](auto&& divided) {
    for (int k = 0; k <= kRhs; ++k) {
      Column& c = b.column[k];
      const double atPivot = c[p];
      if (atPivot == 0 && piv == det) continue;  // the column stays as it is
      for (int i = 0; i < kRows; ++i) c[i] = divided(piv * c[i] - entering[i] * atPivot);
      c[p] = atPivot;
    }
  };
  if (det == 1) {
    update([](double v) { return v; });
  } else {
    const double inverse = 1 / det;
    update([inverse](double v) { return nearestWhole(v * inverse); });
  }
  b.det = piv;
  b.basis[p] = q;
}

// Which objective optimize minimizes: the artificials left in the basis, or
// the runs of the second class.
enum class Objective { Artificials, Second };

// Minimizes the objective over the patterns. False when the method does not
// come to an end within its steps.
bool optimize(const Tables& t, Basis& b, Objective objective) {
  for (int step = 0; step < 200; ++step) {
    // The reduced costs, times D: D * cost - (sum of the costly rows) . column.
    Column costlyRow;
    for (int i = 0; i < kRows; ++i) {
      const int v = b.basis[i];
      costlyRow[i] = (objective == Objective::Artificials ? v < 0 : v >= 0 && t.second[v]) ? 1 : 0;
    }
    std::array<double, kRows + 2> costly{};
    for (int r = 0; r < kRows; ++r) {
      double sum = 0;
      for (int i = 0; i < kRows; ++i) sum += costlyRow[i] * b.column[r][i];
      costly[r] = sum;
    }
    const double ownCost = objective == Objective::Second ? b.det : 0;
    std::array<double, pattern_codes::kMaxPatterns> reduced;
    for (int j = 0; j < t.patterns; ++j) {
      const auto& rows = t.rows[j];
      reduced[j] = (t.second[j] ? ownCost : 0) -
                   ((costly[rows[0]] + costly[rows[1]]) + (costly[rows[2]] + costly[rows[3]]));
    }
    // The most negative, the first of equals; after many steps the first
    // negative, which cannot cycle.
    int q = -1;
    if (step < 40) {
      double least = 0;
      for (int j = 0; j < t.patterns; ++j) {
        const bool below = reduced[j] < least;
        least = below ? reduced[j] : least;
        q = below ? j : q;
      }
    } else {
      for (int j = 0; j < t.patterns && q < 0; ++j) {
        if (reduced[j] < 0) q = j;
      }
    }
    if (q < 0) return true;
    const Column entering = columnOf(t, b, q);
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
    if (p < 0) return false;
    pivot(b, p, q, entering);
  }
  return false;
}

bool startFrom(const Tables& t, Basis& b, const BestAssignment& known) {
  for (int j = 0; j < t.patterns; ++j) {
    if (known.patternCount[j] <= 0) continue;
    Column entering = columnOf(t, b, j);
    int p = -1;
    for (int i = 0; i < kRows && p < 0; ++i) {
      if (b.basis[i] < 0 && entering[i] != 0) p = i;
    }
    if (p < 0) return false;
    if (entering[p] < 0) negate(b, p, entering);
    pivot(b, p, j, entering);
  }
  const Column& rhs = b.column[kRhs];
  for (int i = 0; i < kRows; ++i) {
    if (rhs[i] < 0 || (b.basis[i] < 0 && rhs[i] != 0)) return false;
  }
  return true;
}

bool fewestSecond(const Tables& t, const std::array<Count, 7>& off, long mostConsecutive,
                  const BestAssignment& known, BestAssignment& out) {
  Basis b;
  start(off, mostConsecutive, b);
  if (!startFrom(t, b, known)) {
    // The first phase: the artificials out by minimizing their sum.
    start(off, mostConsecutive, b);
    if (!optimize(t, b, Objective::Artificials)) return false;
    double left = 0;
    for (int i = 0; i < kRows; ++i) {
      if (b.basis[i] < 0) left += b.column[kRhs][i];
    }
    if (left != 0) return false;
  }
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
    // A row without pattern entries is implied by the others and stays out.
  }
  // Then the runs of the second class.
  if (!optimize(t, b, Objective::Second)) return false;
  BestAssignment found;
  for (int i = 0; i < kRows; ++i) {
    const int v = b.basis[i];
    const double value = b.column[kRhs][i] / b.det;
    if (value != std::floor(value) || value < 0) return false;
    if (v >= 0) {
      found.patternCount[v] = static_cast<Count>(value);
    } else if (value != 0) {
      return false;
    }
  }
  out = found;
  return true;
}

}  // namespace simplex
}  // namespace

bool exactBestAssignment(int offDaysPerRun, const std::array<Count, 7>& offByDay, Count runCount,
                         BestAssignment& out) {
  if (runCount > kMaxRunCount) return false;
  const Tables& t = tablesOf(offDaysPerRun);
  BestAssignment found;
  long mostConsecutive = 0;
  if (!exact::fewestSplits(t, offByDay, runCount, found, mostConsecutive)) return false;
  // The simplex started from an assignment that is already optimal ends on
  // it (every step it could take keeps the vertex), so a dual bound that the
  // assignment meets, with the assignment's columns a basis, settles it.
  if (!exact::secondIsFewest(offDaysPerRun, offByDay, found) &&
      !(exact::secondMeetsDualBound(t, offByDay, mostConsecutive, found) &&
        exact::supportIndependent(t, found))) {
    BestAssignment second;
    if (!simplex::fewestSecond(t, offByDay, mostConsecutive, found, second)) return false;
    if (!totalled(t, offByDay, second) || second.splitRuns != found.splitRuns) return false;
    found = second;
  }
  out = found;
  return true;
}

bool exactFewestSplitRuns(int offDaysPerRun, const std::array<Count, 7>& offByDay, Count runCount,
                          Count& splitRuns) {
  if (runCount > kMaxRunCount) return false;
  const Tables& t = tablesOf(offDaysPerRun);
  // Every run the most consecutive runs leave is split (the leftover laid out
  // has no consecutive run, see fewestSplits).
  long T = 0;
  std::array<long, 8> S{};
  if (!exact::mostConsecutive(t, offByDay, runCount, T, S)) return false;
  splitRuns = static_cast<Count>(runCount - T);
  return true;
}
