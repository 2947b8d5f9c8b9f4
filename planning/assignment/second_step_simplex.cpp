#include "planning/assignment/second_step_simplex.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "planning/assignment/fraction_free.h"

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
namespace planning::exact::simplex {

namespace {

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
  // number of at most 2^31.5 (see pivot), which doubles hold, add and
  // multiply exactly.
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

// The columns with a 1 in one row.
constexpr std::array<Column, kRows> kUnitColumns = [] {
  std::array<Column, kRows> unit{};
  for (int i = 0; i < kRows; ++i) unit[i][i] = 1;
  return unit;
}();

// Which columns a pivot works out: all of them, or the artificials' alone
// (when the right-hand side is known at the end, see startFrom).
enum class RightHandSide { Pivoted, Left };

// Pivots on row p for the pattern q whose tableau column is `entering`: every
// other row becomes (pivot * row - entering[row] * pivot row) / D, the pivot
// row stays, and the pivot is the new D (fraction_free.h).
//
// How large the values grow. By Cramer's rule every value the tableau holds
// is, up to its sign, the determinant of the basis B with at most one of its
// columns replaced: D itself (none replaced), an entry of an artificial's
// column (replaced by a unit column), of a pattern's column (by the
// pattern's) or of the right-hand side (by it); rows multiplied by -1 change
// signs only. A column of B is a pattern's (0s and 1s, at most four 1s: three
// days and the consecutive runs) or an artificial's (one 1), so of length at
// most 2, and by Hadamard's inequality a determinant is at most the product
// of the lengths of its columns: D and every entry of an artificial's or a
// pattern's column are at most 2^8. The right-hand side holds eight counts of
// at most kMaxRunCount = 2^14, of length at most sqrt(8) * 2^14 = 2^15.5, so
// its entries are at most 2^7 * 2^15.5 = 2^22.5. A pivot multiplies an entry
// by the pivot or by D, and an entry of the pivot row by one of the entering
// column, each product at most 2^8 * 2^22.5 = 2^30.5 and their difference at
// most 2^31.5: whole numbers far below the 2^52 that exactQuotient needs. The
// costs are no larger: the costly sums are sums of at most eight entries of
// an artificial's column (at most 2^11), a reduced cost is D or 0 less at
// most eight entries of a pattern's column (at most 2^8 + 2^11 < 2^12), and
// costlySumsAfter forms at most 2^8 * 2^11 + 2^12 * 2^8 < 2^21.
//
// The bound once stood here as 8 * 8^4 * 8 * 2^14 < 2^32 for the right-hand
// side (Hadamard's inequality by rows, eight more for an objective row that
// this tableau does not hold): that product is 2^32 itself, so it showed no
// more than "at most 2^32", and products of at most 2^47. The doubles never
// needed the strict bound (2^47 is below 2^52 as well); a claim that the
// right-hand side fits 32 bits would have, and at most 2^22.5 it does.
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
        c[i] = exactQuotient(scale[i] * c[i] - others[i] * atPivot, inverse);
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
    next[k] = exactQuotient(piv * costly[k] + z * pivotRow[k], inverse);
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
    // Whole exactly when D divides the right-hand side (quotients of at most
    // 2^22.5 are off by less than a half as products with 1 / D, see pivot
    // and exactQuotient).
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

}  // namespace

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

}  // namespace planning::exact::simplex
