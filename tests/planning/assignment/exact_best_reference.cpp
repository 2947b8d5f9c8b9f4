// The best assignment as the method first worked it out, kept unchanged as
// the reference the faster method is held to, assignment for assignment,
// with pattern facts of its own.
#include "planning/assignment/exact_best_reference.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace planning {

namespace {

// The patterns, worked out here from their definition rather than taken from
// core/pattern_codes, so that a fault there cannot hide in the comparison: a
// pattern is a set of offDays distinct days 1 (Mo) .. 7 (Su), its code the
// days as ascending digits, the patterns in ascending order of their codes.
// Days are neighbours on the week as a ring (Su beside Mo). A pattern's days
// off are consecutive when they run round the ring without a gap; of the
// split ones, the second class holds those of three days with no two
// neighbours and those of two days on Mo..Fr.
enum class Split { None, First, Second };

constexpr bool neighbours(int x, int y) {
  return (x % 7) + 1 == y || (y % 7) + 1 == x;
}

Split splitOfDays(const std::array<int, 3>& day, int offDays) {
  for (int start = 1; start <= 7; ++start) {
    bool run = true;
    for (int k = 0; k < offDays && run; ++k) {
      const int wanted = (start - 1 + k) % 7 + 1;
      bool held = false;
      for (int i = 0; i < offDays; ++i) held = held || day[static_cast<std::size_t>(i)] == wanted;
      run = held;
    }
    if (run) return Split::None;
  }
  bool apart = true;
  for (int i = 0; i < offDays; ++i) {
    for (int j = i + 1; j < offDays; ++j) {
      apart =
          apart && !neighbours(day[static_cast<std::size_t>(i)], day[static_cast<std::size_t>(j)]);
    }
  }
  if (offDays == 3) return apart ? Split::Second : Split::First;
  return apart && day[1] <= 5 ? Split::Second : Split::First;
}

struct Pattern {
  int code = 0;
  std::uint8_t days = 0;  // a bit per day off, Mo the lowest
  Split split = Split::None;
};

// Every pattern of offDays (2 or 3) days off, in ascending order of code.
std::vector<Pattern> patternsOf(int offDays) {
  std::vector<Pattern> out;
  std::array<int, 3> day{};
  const auto choose = [&](auto&& self, int k, int from) -> void {
    if (k == offDays) {
      Pattern p;
      for (int i = 0; i < offDays; ++i) {
        p.code = p.code * 10 + day[static_cast<std::size_t>(i)];
        p.days |= static_cast<std::uint8_t>(1u << (day[static_cast<std::size_t>(i)] - 1));
      }
      p.split = splitOfDays(day, offDays);
      out.push_back(p);
      return;
    }
    for (int d = from; d <= 7; ++d) {
      day[static_cast<std::size_t>(k)] = d;
      self(self, k + 1, d + 1);
    }
  };
  choose(choose, 0, 1);
  return out;
}

// Counts up to this keep every entry of the simplex tableau, and every product
// of two of them, a whole number below 2^53 (see pivot).
constexpr Count kMaxRunCount = 16384;

// The patterns of a variant as the method needs them, in ascending order of
// code (the order of BestAssignment::patternCount).
struct Tables {
  int offDays = 0;
  int patterns = 0;
  std::array<std::uint8_t, 35> days{};      // a bit per day off, Mo the lowest
  std::array<Split, 35> split{};            // split class
  std::array<int, 7> consecutive{};         // the consecutive pattern starting on day i
  std::array<std::int8_t, 1000> indexOf{};  // index of a code, -1 for none
};

Tables tablesFor(int offDays) {
  Tables t;
  t.offDays = offDays;
  t.indexOf.fill(-1);
  const std::vector<Pattern> patterns = patternsOf(offDays);
  t.patterns = static_cast<int>(patterns.size());
  for (int j = 0; j < t.patterns; ++j) {
    t.indexOf[static_cast<std::size_t>(patterns[j].code)] = static_cast<std::int8_t>(j);
    t.split[j] = patterns[j].split;
    t.days[j] = patterns[j].days;
  }
  for (int start = 0; start < 7; ++start) {
    std::uint8_t mask = 0;
    for (int k = 0; k < offDays; ++k) mask |= static_cast<std::uint8_t>(1u << ((start + k) % 7));
    for (int j = 0; j < t.patterns; ++j) {
      if (t.days[j] == mask) t.consecutive[start] = j;
    }
  }
  return t;
}

const Tables& tablesOf(int offDays) {
  static const Tables two = tablesFor(2), three = tablesFor(3);
  return offDays == 2 ? two : three;
}

// Totals the split classes of an assignment and checks it against the counts.
bool totalled(const Tables& t, const std::array<Count, 7>& off, BestAssignment& a) {
  std::array<Count, 7> met{};
  a.splitRuns = 0;
  a.splitCount2 = 0;
  for (int j = 0; j < t.patterns; ++j) {
    const Count runs = a.patternCount[j];
    if (runs < 0) return false;
    if (runs == 0) continue;
    for (int d = 0; d < 7; ++d) {
      if (t.days[j] >> d & 1) met[d] += runs;
    }
    if (t.split[j] != Split::None) a.splitRuns += runs;
    if (t.split[j] == Split::Second) a.splitCount2 += runs;
  }
  return met == off;
}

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
// (Bellman-Ford), and then with whole S (the shortest distances). The totals
// T that are feasible form an interval from 0 (y = 0 is feasible), so the
// largest is found from T = runCount down: each infeasible T shows a negative
// cycle of weight a + b*T with b < 0 (it is not negative at T = 0), and no T
// above a / -b is feasible; the next T is that bound (a Newton step). Every
// assignment with the fewest split runs has sum(y) = that largest T, and any
// such y with its leftover laid out is one of them: a leftover run with
// consecutive days off would give a larger T.
namespace exact {

struct Edge {
  int from, to;
  long a;  // weight a + b * T
  int b;
};

// The constraint on the sum of y over the starts first .. first + length - 1
// (cyclic): at most bound.
Edge intervalAtMost(int first, int length, long bound) {
  const int end = first + length;
  if (end <= 7) return {first, end, bound, 0};
  return {first, end - 7, bound, -1};
}

struct System {
  std::array<Edge, 23> edges;
  int count = 0;
};

System systemFor(int offDays, const std::array<Count, 7>& off, Count runCount) {
  System sys;
  for (int d = 0; d < 7; ++d) {
    // Starts whose pattern has d off: d - offDays + 1 .. d; the others follow d.
    sys.edges[sys.count++] = intervalAtMost((d - offDays + 8) % 7, offDays, off[d]);
    sys.edges[sys.count++] = intervalAtMost((d + 1) % 7, 7 - offDays, runCount - off[d]);
    sys.edges[sys.count++] = {d + 1, d, 0, 0};  // y[d] >= 0
  }
  sys.edges[sys.count++] = {0, 7, 0, 1};   // S[7] - S[0] <= T
  sys.edges[sys.count++] = {7, 0, 0, -1};  // S[0] - S[7] <= -T
  return sys;
}

// Bellman-Ford from a source joined to every node by 0. Gives back true with
// the distances (a solution) when there is no negative cycle at T; else
// false with the a and b of a negative cycle (both 0 when none was traced).
bool solve(const System& sys, long T, std::array<long, 8>& dist, long& cycleA, long& cycleB) {
  std::array<long, 23> weight;
  std::array<std::uint8_t, 23> from, to;
  for (int e = 0; e < sys.count; ++e) {
    weight[e] = sys.edges[e].a + sys.edges[e].b * T;
    from[e] = static_cast<std::uint8_t>(sys.edges[e].from);
    to[e] = static_cast<std::uint8_t>(sys.edges[e].to);
  }
  dist.fill(0);
  std::array<int, 8> via;  // edge into the node on its shortest path
  via.fill(-1);
  int last = -1;
  for (int pass = 0; pass < 8; ++pass) {
    last = -1;
    for (int e = 0; e < sys.count; ++e) {
      const long through = dist[from[e]] + weight[e];
      if (through < dist[to[e]]) {
        dist[to[e]] = through;
        via[to[e]] = e;
        last = to[e];
      }
    }
    if (last < 0) return true;
  }
  // Still relaxing after eight passes: walk back into the cycle, then round it.
  cycleA = 0;
  cycleB = 0;
  int node = last;
  for (int i = 0; i < 8; ++i) {
    if (via[node] < 0) return false;
    node = from[via[node]];
  }
  int at = node;
  do {
    const Edge& edge = sys.edges[via[at]];
    cycleA += edge.a;
    cycleB += edge.b;
    at = edge.from;
  } while (at != node);
  return false;
}

// The assignment with the most consecutive runs, the leftover days laid out;
// false when the method finds no feasible total (counts that no assignment
// meets never reach here: they are refused before).
bool fewestSplits(const Tables& t, const std::array<Count, 7>& off, Count runCount,
                  BestAssignment& out, long& mostConsecutive) {
  const int offDays = t.offDays;
  const System sys = systemFor(offDays, off, runCount);
  std::array<long, 8> S{};
  long T = runCount;
  for (int step = 0;; ++step) {
    long a = 0, b = 0;
    if (solve(sys, T, S, a, b)) break;
    if (b >= 0 || a < 0 || step > 64) return false;
    const long next = a / -b;
    if (next >= T) return false;
    T = next;
  }
  mostConsecutive = T;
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

}  // namespace exact

// The fewest runs of the second class among the assignments with the most
// consecutive runs: the linear program of the counts (one equation per day,
// one more holding the consecutive runs at their most) solved by the simplex
// method in whole numbers. The tableau is kept fraction-free (every entry
// times the determinant D of the basis, divisions exact), so the optimum is
// exact; when its vertex is whole it is the optimum of the whole-number
// problem as well. Gives back false for a vertex that is not whole and for
// anything the method does not reach (the solver takes those).
namespace simplex {

constexpr int kMaxRows = 8;
constexpr int kMaxColumns = 35 + 1;  // patterns, then the right-hand side

// The artificial columns, one per equation, are not kept: an artificial is
// only ever in the basis at the start and leaves it, and no entry of its
// column is read. basis[i] is the pattern of row i, or -1 - i for row i's
// artificial.
struct Tableau {
  int rows = 0;     // equations; the objective is row `rows`
  int columns = 0;  // pattern columns; the right-hand side follows
  int rhs = 0;
  // Whole numbers, held in doubles: every value the method forms is a whole
  // number below 2^53, which doubles hold, add, multiply and divide (when
  // the quotient is whole) exactly, and four at a time.
  double det = 1;
  std::array<std::array<double, kMaxColumns>, kMaxRows + 1> t{};
  std::array<int, kMaxRows> basis{};
};

// Pivots on row p, column q. Every entry of a fraction-free tableau is a
// minor of the first one; a minor with the first objective row (minus the sum
// of the equations) is a sum of at most eight without it. With eight 0/1
// equations over pattern columns and right-hand sides up to kMaxRunCount,
// Hadamard's bound keeps the entries of the pattern columns below
// 8 * 8^4 = 2^15 and those of the right-hand side below 8 * 8^4 * 8 * 2^14
// < 2^32, so every product stays below 2^47; the division by the old
// determinant is exact.
void pivot(Tableau& tab, int p, int q) {
  const double piv = tab.t[p][q];
  const double det = tab.det;
  const auto& pivotRow = tab.t[p];
  for (int i = 0; i <= tab.rows; ++i) {
    if (i == p) continue;
    auto& row = tab.t[i];
    const double f = row[q];
    if (f == 0 && piv == det) continue;
    if (det == 1) {
      for (int j = 0; j <= tab.rhs; ++j) row[j] = piv * row[j] - f * pivotRow[j];
    } else {
      for (int j = 0; j <= tab.rhs; ++j) row[j] = (piv * row[j] - f * pivotRow[j]) / det;
    }
  }
  tab.det = piv;
  tab.basis[p] = q;
}

// Minimizes the objective row over the columns below `enter`. False when
// the method does not come to an end within its steps.
bool optimize(Tableau& tab, int enter) {
  for (int step = 0; step < 200; ++step) {
    int q = -1;
    for (int j = 0; j < enter; ++j) {
      const double d = tab.t[tab.rows][j];
      if (d >= 0) continue;
      // The most negative first; after many steps the first negative, which
      // cannot cycle.
      if (q < 0 || (step < 40 && d < tab.t[tab.rows][q])) q = j;
      if (step >= 40) break;
    }
    if (q < 0) return true;
    int p = -1;
    for (int i = 0; i < tab.rows; ++i) {
      if (tab.t[i][q] <= 0) continue;
      if (p < 0) {
        p = i;
        continue;
      }
      const double lhs = tab.t[i][tab.rhs] * tab.t[p][q];
      const double rhs = tab.t[p][tab.rhs] * tab.t[i][q];
      if (lhs < rhs || (lhs == rhs && tab.basis[i] < tab.basis[p])) p = i;
    }
    if (p < 0) return false;
    pivot(tab, p, q);
  }
  return false;
}

// The tableau of the counts with every artificial in the basis.
void startTableau(const Tables& tables, const std::array<Count, 7>& off, long mostConsecutive,
                  Tableau& tab) {
  tab = Tableau{};
  tab.rows = 8;
  tab.columns = tables.patterns;
  tab.rhs = tab.columns;
  std::array<bool, 35> consecutive{};
  for (int i = 0; i < 7; ++i) consecutive[static_cast<std::size_t>(tables.consecutive[i])] = true;
  for (int j = 0; j < tab.columns; ++j) {
    for (int d = 0; d < 7; ++d) tab.t[d][j] = tables.days[j] >> d & 1;
    tab.t[7][j] = consecutive[j] ? 1 : 0;
  }
  for (int i = 0; i < tab.rows; ++i) {
    tab.t[i][tab.rhs] = static_cast<double>(i < 7 ? off[i] : mostConsecutive);
    tab.basis[i] = -1 - i;
  }
}

// Multiplies row i by -1.
void negate(Tableau& tab, int i) {
  for (double& v : tab.t[i]) v = -v;
}

// Brings the patterns of a known assignment into the basis, each in place of
// an artificial. When they are independent the basic solution is that
// assignment (it solves the equations with the other artificials at 0, and
// the basis has one solution), a feasible start without the first phase.
// False when they are not.
bool startFrom(Tableau& tab, const BestAssignment& known) {
  for (int j = 0; j < tab.columns; ++j) {
    if (known.patternCount[j] <= 0) continue;
    int p = -1;
    for (int i = 0; i < tab.rows && p < 0; ++i) {
      if (tab.basis[i] < 0 && tab.t[i][j] != 0) p = i;
    }
    if (p < 0) return false;
    if (tab.t[p][j] < 0) negate(tab, p);
    pivot(tab, p, j);
  }
  for (int i = 0; i < tab.rows; ++i) {
    if (tab.t[i][tab.rhs] < 0 || (tab.basis[i] < 0 && tab.t[i][tab.rhs] != 0)) return false;
  }
  return true;
}

bool fewestSecond(const Tables& tables, const std::array<Count, 7>& off, long mostConsecutive,
                  const BestAssignment& known, BestAssignment& out) {
  Tableau tab;
  startTableau(tables, off, mostConsecutive, tab);
  auto& objective = tab.t[tab.rows];
  if (!startFrom(tab, known)) {
    // The first phase: the artificials out by minimizing their sum.
    startTableau(tables, off, mostConsecutive, tab);
    for (int j = 0; j <= tab.rhs; ++j) {
      for (int i = 0; i < tab.rows; ++i) objective[j] -= tab.t[i][j];
    }
    if (!optimize(tab, tab.columns) || objective[tab.rhs] != 0) return false;
  }
  for (int i = 0; i < tab.rows; ++i) {
    if (tab.basis[i] >= 0) continue;
    if (tab.t[i][tab.rhs] != 0) return false;
    for (int j = 0; j < tab.columns; ++j) {
      if (tab.t[i][j] == 0) continue;
      if (tab.t[i][j] < 0) negate(tab, i);  // its right side is 0
      pivot(tab, i, j);
      break;
    }
    // A row without pattern entries is implied by the others and stays out.
  }
  // Then the runs of the second class.
  for (int j = 0; j <= tab.rhs; ++j) {
    double v = j < tab.columns && tables.split[j] == Split::Second ? tab.det : 0;
    for (int i = 0; i < tab.rows; ++i) {
      const int b = tab.basis[i];
      if (b >= 0 && tables.split[b] == Split::Second) v -= tab.t[i][j];
    }
    objective[j] = v;
  }
  if (!optimize(tab, tab.columns)) return false;
  BestAssignment found;
  for (int i = 0; i < tab.rows; ++i) {
    const int b = tab.basis[i];
    const double v = tab.t[i][tab.rhs] / tab.det;
    if (v != std::floor(v) || v < 0) return false;
    if (b >= 0) {
      found.patternCount[b] = static_cast<Count>(v);
    } else if (v != 0) {
      return false;
    }
  }
  out = found;
  return true;
}

}  // namespace simplex
}  // namespace

bool referenceBestAssignment(int offDaysPerRun, const std::array<Count, 7>& offByDay,
                             Count runCount, BestAssignment& out) {
  if (runCount > kMaxRunCount) return false;
  const Tables& t = tablesOf(offDaysPerRun);
  BestAssignment found;
  long mostConsecutive = 0;
  if (!exact::fewestSplits(t, offByDay, runCount, found, mostConsecutive)) return false;
  if (!totalled(t, offByDay, found)) return false;
  if (!exact::secondIsFewest(offDaysPerRun, offByDay, found)) {
    BestAssignment second;
    if (!simplex::fewestSecond(t, offByDay, mostConsecutive, found, second)) return false;
    if (!totalled(t, offByDay, second) || second.splitRuns != found.splitRuns) return false;
    found = second;
  }
  out = found;
  return true;
}

}  // namespace planning
