#include "planning/assignment/optimal_face.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "core/cpu_clones.h"
#include "planning/assignment/known_duals.h"
#include "planning/assignment/one_point_faces.h"

// Why a settled assignment is the best.
//
// The program: whole x >= 0 over the patterns and the slacks meeting the rows
// A x = b, ranked by cost[0] . x (split runs), then cost[1] . x (second
// class), then cost[2] . x (minus the weekend-off runs). Each known dual of
// rank r gives, for every x >= 0 meeting the rows whose ranks above have the
// values L[q] (known_duals.h),
//   scale * cost[r] . x >= w . b + sum over q < r of a[q] * L[q] =: v,
// so no whole one has rank r below ceil(v / scale); L[r] is the largest of
// these over the known duals of rank r. The assignment given back is checked
// in whole numbers: its runs per pattern are whole and at least 0, they meet
// every row (the slacks of the bounds at least 0), and they have rank 0 at
// L[0]. No whole x has less, so L[0] is the least rank 0. Then every x of
// least rank 0 has rank 0 at L[0], the bound of rank 1 holds for all of
// them, and the assignment reaches it; and so on: it has every rank at its
// least, one after another, the best there is. (Whether L[r] was worked out
// from the least values or not, reaching it proves both.) How the
// assignment was found plays no part in this.
//
// Where it is sought. An x that reaches L[r] makes the sum of
// x_j * (scale * cost[r][j] - w . column[j] - sum a[q] * cost[q][j]) 0 for a
// dual whose v is scale * L[r] (each term is at least 0), so it uses only
// that dual's tight columns; the columns kept are those tight for every
// known dual that reaches its rank's bound exactly, and any point of the rows
// over them reaches those bounds. The first phase of the simplex (the sum of
// one artificial per row that needs one, minimized; steepest descent, the
// first of equals, and after kSteepestSteps the first column that can enter,
// which cannot cycle) finds a vertex there, in doubles: it only proposes, and
// the vertex is rounded to whole runs and checked as above. Its doubles stay
// close to the exact values, small fractions over the determinant of a basis
// of 0/1 columns (at most 2^10.5 by Hadamard's inequality); an entry within
// kZero of 0 is taken as 0. The same counts take the same steps on any CPU:
// the operations are the same, each rounding as IEEE arithmetic does (no
// fused multiply-add, see core/cpu_clones.h).
//
// The bounds are exact. The sizes of a dual's weights add up to at most
// kMostWeights = 40 and its scale is at most 4 (known_duals.cpp); each b is
// at most kMostOfARow = 2^17, and so is each L in size: a rank counts runs,
// and settle takes no program of more than kMostOfARow runs (the cover's N,
// the best assignment's days off over the days off per run). So v is a whole
// number of at most 40 * 2^17 < 2^23 in size, which a float holds, and every
// partial sum is one too: the sums are exact. With a scale of 1 the quotient
// is v itself; with a scale of 2 to 4 it is below 2^22 in size, where floats
// lie at most 2^-2 apart: rounded to the nearest it is off by at most 2^-3,
// and a quotient that is not whole lies at least 1 / 4 from every whole
// number, so rounding neither makes nor unmakes a whole one (and keeps the
// order), and ceil of the largest is the largest ceil(v / scale). The
// quotient equals L[r] exactly when v is scale * L[r].
namespace planning::face {

namespace {

using ranked::kMaxColumns;
using ranked::kMaxRows;
using ranked::kRanks;
using ranked::RankedProgram;
using ranked::Sense;

constexpr int kMaxSteps = 120;
constexpr int kSteepestSteps = 40;

// The least value each rank can have, and the columns an assignment that
// reaches them all may use.
struct Bounds {
  std::array<double, kRanks> least{};
  std::uint64_t columns = 0;
};

constexpr int kLanes = 4;
constexpr int kDuals = ranked::kDualsPerBlock;

// Four doubles, and eight floats, in one vector (halves on CPUs without
// AVX2); the operators act lane by lane, each rounding as the scalar one
// does.
using Quad = double __attribute__((vector_size(kLanes * sizeof(double))));
using Lanes = std::int64_t __attribute__((vector_size(kLanes * sizeof(std::int64_t))));

// The vectors of the program's and the known duals' tables, read whole from
// their 32-byte places (ranked_programs.h, known_duals.h): one load each, not
// two halves that the next whole read of the copy would have to wait for.
template <typename Vector, typename Scalar>
[[gnu::always_inline]] inline void read(Vector& v, const Scalar* from) {
  std::memcpy(&v, __builtin_assume_aligned(from, 32), sizeof v);
}
using Octet = float __attribute__((vector_size(kDuals * sizeof(float))));

// The bounds of one rank: each dual's v, eight at a time, and the largest
// ceil(v / scale) (ceil keeps the order, so it is taken once, of the largest
// quotient); then the tight columns of those that reach it exactly. Rows is
// the program's, known to the compiler, and the function is inlined into its
// caller, built for the CPU it is.
template <int Rows>
[[gnu::always_inline]] inline void rankBound(const ranked::DualBlock* blocks, int count,
                                             const std::array<float, kMaxRows>& b, int rank,
                                             Bounds& out) {
  std::array<Octet, ranked::kMaxDualsPerRank / kDuals> quotient;
  std::array<float, kRanks - 1> above{};
  for (int q = 0; q < rank; ++q)
    above[static_cast<std::size_t>(q)] = static_cast<float>(out.least[static_cast<std::size_t>(q)]);
  Octet most;
  for (int m = 0; m < kDuals; ++m) most[m] = ranked::kNoDual;
  for (int k = 0; k < count; ++k) {
    const ranked::DualBlock& block = blocks[k];
    Octet sum, w, scale;
    read(sum, block.constant.data());
    for (int i = 0; i < Rows; ++i) {
      read(w, block.row[static_cast<std::size_t>(i)].data());
      sum += w * b[static_cast<std::size_t>(i)];
    }
    for (int q = 0; q < rank; ++q) {
      read(w, block.above[static_cast<std::size_t>(q)].data());
      sum += w * above[static_cast<std::size_t>(q)];
    }
    read(scale, block.scale.data());
    const Octet v = sum / scale;
    quotient[static_cast<std::size_t>(k)] = v;
    most = v > most ? v : most;
  }
  float largest = most[0];
  for (int m = 1; m < kDuals; ++m) largest = std::max(largest, most[m]);
  const float bound = std::ceil(largest);
  out.least[static_cast<std::size_t>(rank)] = bound;
  // The places whose largest quotient is the bound hold every dual that
  // reaches it.
  for (int m = 0; m < kDuals; ++m) {
    if (most[m] != bound) continue;
    for (int k = 0; k < count; ++k) {
      if (quotient[static_cast<std::size_t>(k)][m] == bound)
        out.columns &= blocks[k].tight[static_cast<std::size_t>(m)];
    }
  }
}

// The bounds rank by rank. A rank whose cost is 0 on every column kept has
// least value 0 without its duals: every assignment that reaches the bounds
// above uses only those columns.
template <int Rows>
[[gnu::always_inline]] inline bool boundsOf(const RankedProgram& p, const RightHandSide& rhs,
                                            Bounds& out) {
  const ranked::DualTables& t = ranked::dualTables();
  const ranked::ProgramDuals& duals = ranked::knownDuals(p.offDays, p.kind);
  std::array<float, kMaxRows> b{};
  for (int i = 0; i < Rows; ++i)
    b[static_cast<std::size_t>(i)] = static_cast<float>(rhs[static_cast<std::size_t>(i)]);
  out.columns = p.present;
  for (int r = 0; r < kRanks; ++r) {
    if ((out.columns & p.costly[static_cast<std::size_t>(r)]) == 0) {
      out.least[static_cast<std::size_t>(r)] = 0;
      continue;
    }
    const ranked::RankDuals& at = duals.rank[static_cast<std::size_t>(r)];
    if (at.count == 0) return false;
    rankBound<Rows>(&t.block[static_cast<std::size_t>(at.firstBlock)], at.blocks, b, r, out);
  }
  return true;
}

// The first phase's tableau in Jordan's form, a column per variable out of
// the basis: its entries in the rows, then the cost row (the artificials'
// sum) at Rows, padded with zeros to whole vectors; the right-hand side is
// column 0, the variables from 1. An artificial that leaves the basis is
// dropped with its column.
constexpr double kZero = 1e-6;

template <int Rows>
struct Tableau {
  static constexpr int kQuads = (Rows + 1 + kLanes - 1) / kLanes;
  using Entries = std::array<Quad, kQuads>;
  int columns = 0;                       // the right-hand side and the variables out of the basis
  std::array<int, kMaxColumns + 1> out;  // the program's column of each column from 1
  std::array<int, Rows> basis;           // each row's basic column, -1 for its artificial
  std::array<Entries, kMaxColumns + 1> column;

  void set(int c, int i, double v) {
    column[static_cast<std::size_t>(c)][static_cast<std::size_t>(i / kLanes)][i % kLanes] = v;
  }
  double at(int c, int i) const {
    return column[static_cast<std::size_t>(c)][static_cast<std::size_t>(i / kLanes)][i % kLanes];
  }
};

// The columns kept, the rows as they start, and the first basis: an upper
// bound's slack where it is kept (its column is the row's unit column), the
// row's artificial elsewhere. A column's cost is minus its entries in the
// rows that start with an artificial.
template <int Rows>
[[gnu::always_inline]] inline void load(const RankedProgram& p, const RightHandSide& b,
                                        std::uint64_t columns, Tableau<Rows>& t) {
  using Entries = typename Tableau<Rows>::Entries;
  static_assert(sizeof(Entries) <= sizeof(ranked::ColumnEntries), "a column's entries fit");
  unsigned artificial = 0;  // the rows that start with their artificial
  for (int i = 0; i < Rows; ++i) {
    const int slack = p.patterns + i;
    const bool basic =
        p.sense[static_cast<std::size_t>(i)] == Sense::AtMost && (columns >> slack & 1);
    t.basis[static_cast<std::size_t>(i)] = basic ? slack : -1;
    if (basic) {
      columns &= ~(std::uint64_t{1} << slack);
    } else {
      artificial |= 1u << i;
    }
  }
  Entries& rhs = t.column[0];
  rhs = {};
  double cost = 0;
  for (int i = 0; i < Rows; ++i) {
    const double v = static_cast<double>(b[static_cast<std::size_t>(i)]);
    t.set(0, i, v);
    if (artificial >> i & 1) cost -= v;
  }
  t.set(0, Rows, cost);
  t.columns = 1;
  for (std::uint64_t left = columns; left != 0; left &= left - 1) {
    const int j = std::countr_zero(left);
    const int c = t.columns++;
    t.out[static_cast<std::size_t>(c)] = j;
    for (std::size_t k = 0; k < Tableau<Rows>::kQuads; ++k)
      read(t.column[static_cast<std::size_t>(c)][k],
           &p.entries[static_cast<std::size_t>(j)][k * kLanes]);
    t.set(c, Rows,
          std::popcount(p.minusOnes[static_cast<std::size_t>(j)] & artificial) -
              std::popcount(p.ones[static_cast<std::size_t>(j)] & artificial));
  }
}

// Jordan's exchange of row p's basic variable for the one in column q: every
// column less its pivot-row entry over the pivot times column q (the pivot
// row keeping that quotient), and column q then holding the variable that
// left (1 / pivot in row p, minus the entry over the pivot elsewhere); an
// artificial that left gives up its column to the last one.
// Row p's entries are put in place lane by lane (a blend), never by a store
// of one double into a vector the next step reads whole, which would wait
// for the store to reach the cache.
template <int Rows>
[[gnu::always_inline]] inline void exchange(Tableau<Rows>& t, int p, int q) {
  using Entries = typename Tableau<Rows>::Entries;
  constexpr std::size_t kQuads = Tableau<Rows>::kQuads;
  const Lanes lane = {0, 1, 2, 3};
  std::array<Lanes, kQuads> atP;
  for (std::size_t k = 0; k < kQuads; ++k)
    atP[k] = lane + static_cast<std::int64_t>(k * kLanes) == std::int64_t{p};
  const double inverse = 1 / t.at(q, p);
  Entries entering = t.column[static_cast<std::size_t>(q)];
  for (std::size_t k = 0; k < kQuads; ++k) entering[k] = atP[k] ? Quad{} : entering[k];
  for (int c = 0; c < t.columns; ++c) {
    Entries& column = t.column[static_cast<std::size_t>(c)];
    const double share = t.at(c, p) * inverse;
    const Quad shares = Quad{} + share;
    for (std::size_t k = 0; k < kQuads; ++k)
      column[k] = atP[k] ? shares : column[k] - share * entering[k];
  }
  Entries& leaving = t.column[static_cast<std::size_t>(q)];
  const Quad inverses = Quad{} + inverse;
  for (std::size_t k = 0; k < kQuads; ++k) leaving[k] = atP[k] ? inverses : entering[k] * -inverse;
  const int left = t.basis[static_cast<std::size_t>(p)];
  t.basis[static_cast<std::size_t>(p)] = t.out[static_cast<std::size_t>(q)];
  t.out[static_cast<std::size_t>(q)] = left;
  if (left >= 0) return;
  const int last = --t.columns;
  t.column[static_cast<std::size_t>(q)] = t.column[static_cast<std::size_t>(last)];
  t.out[static_cast<std::size_t>(q)] = t.out[static_cast<std::size_t>(last)];
}

// The entering column: the most negative cost, the first of equals; after
// kSteepestSteps the first negative one. -1 when none is below 0. The
// choices are selections, not branches: which column wins is the data's,
// and a branch would guess wrong on it most steps.
template <int Rows>
[[gnu::always_inline]] inline int entering(const Tableau<Rows>& t, int step) {
  if (step >= kSteepestSteps) {
    for (int c = 1; c < t.columns; ++c) {
      if (t.at(c, Rows) < -kZero) return c;
    }
    return -1;
  }
  int q = -1;
  double least = -kZero;
  for (int c = 1; c < t.columns; ++c) {
    const double z = t.at(c, Rows);
    const bool take = z < least;
    q = take ? c : q;
    least = take ? z : least;
  }
  return q;
}

// The leaving row: the least ratio of right-hand side to a positive entry of
// the entering column; among equals an artificial's row, then the row of the
// first column. -1 when no entry is positive.
template <int Rows>
[[gnu::always_inline]] inline int leaving(const Tableau<Rows>& t, int q) {
  constexpr double kNone = std::numeric_limits<double>::infinity();
  constexpr std::size_t kQuads = Tableau<Rows>::kQuads;
  // The ratios four rows at a time. A right-hand side a rounding below 0 is
  // one at 0; a row whose entry is not positive, and the places past the
  // rows, take no part (their ratio is none).
  const Lanes lane = {0, 1, 2, 3};
  std::array<Quad, kQuads> ratios;
  for (std::size_t k = 0; k < kQuads; ++k) {
    const Quad a = t.column[static_cast<std::size_t>(q)][k];
    const Quad rhs = t.column[0][k];
    const Quad ratio = (rhs > 0 ? rhs : Quad{}) / a;
    const Quad none = Quad{} + kNone;
    ratios[k] =
        ((a < kZero) | (lane + static_cast<std::int64_t>(k * kLanes) >= Rows)) ? none : ratio;
  }
  int p = -1;
  double least = kNone;
  for (int i = 0; i < Rows; ++i) {
    const double ratio = ratios[static_cast<std::size_t>(i / kLanes)][i % kLanes];
    const int basic = t.basis[static_cast<std::size_t>(i)];
    const int held = t.basis[static_cast<std::size_t>(p < 0 ? 0 : p)];
    const bool take = (ratio < least) | ((ratio == least) & (ratio < kNone) & (basic < held));
    p = take ? i : p;
    least = take ? ratio : least;
  }
  return p;
}

// The vertex in whole runs per pattern, checked: whole and at least 0, the
// rows met (the bounds' slacks at least 0), each rank at its bound.
template <int Rows>
[[gnu::always_inline]] inline bool wholeAssignment(const RankedProgram& p, const RightHandSide& b,
                                                   const Tableau<Rows>& t, const Bounds& bounds,
                                                   Settled& s) {
  using Entries = typename Tableau<Rows>::Entries;
  // Whole numbers of at most 9 * 2^17 runs: exact in doubles.
  Entries met{};
  Quad ranks{};
  for (int i = 0; i < Rows; ++i) {
    const int j = t.basis[static_cast<std::size_t>(i)];
    if (j < 0 || j >= p.patterns) continue;  // an artificial at 0, or a slack
    const double runs = std::nearbyint(t.at(0, i));
    if (runs < 0 || runs > static_cast<double>(kMostOfARow)) return false;
    s.count[static_cast<std::size_t>(j)] = static_cast<Count>(runs);
    Quad entry;
    for (std::size_t k = 0; k < met.size(); ++k) {
      read(entry, &p.entries[static_cast<std::size_t>(j)][k * kLanes]);
      met[k] += entry * runs;
    }
    read(entry, p.rankCost[static_cast<std::size_t>(j)].data());
    ranks += entry * runs;
  }
  for (int i = 0; i < Rows; ++i) {
    const double want = static_cast<double>(b[static_cast<std::size_t>(i)]);
    const double have = met[static_cast<std::size_t>(i / kLanes)][i % kLanes];
    const Sense sense = p.sense[static_cast<std::size_t>(i)];
    if (sense == Sense::Equal ? have != want : sense == Sense::AtMost ? have > want : have < want)
      return false;
  }
  for (int r = 0; r < kRanks; ++r) {
    if (ranks[r] != bounds.least[static_cast<std::size_t>(r)]) return false;
    s.value[static_cast<std::size_t>(r)] = static_cast<long>(ranks[r]);
  }
  return true;
}

// A face that is one point. When the columns kept are linearly independent,
// the rows have at most one solution over them, so the face holds at most one
// point: when that point is whole and at least 0, meets the rows and reaches
// every bound, it is every best assignment there is (each one lies on the
// face, see above), whatever way finds it, the simplex below included. So it
// is found here without the simplex: the best assignment's rows are
// equations, the columns kept are patterns only, and at most Rows of them can
// be independent. The sets of columns kept most often are listed with their
// inverses, worked out and checked by the compiler (one_point_faces.h): the
// point is their product with the right-hand side, in whole numbers. Any
// other set goes to elimination.
//
// The elimination runs in doubles with the largest entry of each column (in
// the rows not yet used) as its pivot, and proposes; the point is rounded to
// whole runs and checked in whole numbers, and anything the check refuses is
// left to the simplex. What it decides alone is that the columns are
// independent: the pivots' product is, but for its sign and the roundings
// bounded below, the determinant of the k x k rows it pivoted on, an
// integer, and a nonzero one proves the k columns independent. Its error is far below 1/2, so
// rounding it gives that integer exactly: on those rows the elimination is Gaussian elimination
// with partial pivoting of a k x k matrix of 0/1 entries (k <= 7; the pivots are the largest in
// more rows, so every multiplier is at most 1; each product is taken with the pivot's reciprocal,
// two roundings more per entry, which the margin below takes many times over), whose computed
// factors are exact for the matrix changed by at most gamma_k |L| |U| per
// entry (Higham, Accuracy and Stability of Numerical Algorithms, 9.3), with
// |L| <= 1 and |U| at most the growth 2^(k-1) = 64: below 7 * 2^-53 * 7 * 64
// < 4e-13 per entry, and each entry moves the determinant by at most its
// cofactor (a 0/1 minor of order 6, at most 9 in size, and a little more for
// the changes) times that: in all below 49 * 10 * 4e-13 < 2e-10, the seven
// roundings of the product adding a relative 8 * 2^-53 of at most 32 (the
// largest 0/1 determinant of order 7). A product that rounds to 0 proves
// nothing, and the simplex takes the week.
template <int Rows>
[[gnu::always_inline]] inline bool eliminated(const RankedProgram& p, const RightHandSide& b,
                                              const std::array<int, Rows>& kept, int k,
                                              std::array<double, Rows>& x) {
  static_assert(Rows < 2 * kLanes, "a column's rows and a spare fit in two vectors");
  using Entries = std::array<Quad, 2>;
  // Columns 0..k-1 the patterns kept, column Rows the right-hand side.
  std::array<Entries, Rows + 1> column{};
  for (int c = 0; c < k; ++c) {
    for (std::size_t h = 0; h < 2; ++h)
      read(column[static_cast<std::size_t>(c)][h],
           &p.entries[static_cast<std::size_t>(kept[static_cast<std::size_t>(c)])][h * kLanes]);
  }
  for (int i = 0; i < Rows; ++i)
    column[Rows][static_cast<std::size_t>(i / kLanes)][i % kLanes] =
        static_cast<double>(b[static_cast<std::size_t>(i)]);
  const Lanes lane = {0, 1, 2, 3};
  std::array<int, Rows> pivotRow{};
  unsigned used = 0;
  double determinant = 1;
  for (int step = 0; step < k; ++step) {
    const Entries& at = column[static_cast<std::size_t>(step)];
    int row = 0;
    double largest = -1;
    for (int i = 0; i < Rows; ++i) {
      const double size = std::abs(at[static_cast<std::size_t>(i / kLanes)][i % kLanes]);
      const bool take = !(used >> i & 1) && size > largest;
      row = take ? i : row;
      largest = take ? size : largest;
    }
    const double pivot = at[static_cast<std::size_t>(row / kLanes)][row % kLanes];
    if (pivot == 0) return false;
    determinant *= pivot;
    pivotRow[static_cast<std::size_t>(step)] = row;
    used |= 1u << row;
    std::array<Lanes, 2> keep;
    for (std::size_t h = 0; h < 2; ++h) {
      const Lanes place = lane + static_cast<std::int64_t>(h * kLanes);
      keep[h] = ((Lanes{} + std::int64_t{used}) >> place & 1) != 0;
    }
    const double inverse = 1 / pivot;
    for (int e = step + 1; e <= Rows; ++e) {
      Entries& to = column[static_cast<std::size_t>(e)];
      const double share = to[static_cast<std::size_t>(row / kLanes)][row % kLanes] * inverse;
      for (std::size_t h = 0; h < 2; ++h) to[h] = keep[h] ? to[h] : to[h] - share * at[h];
    }
  }
  if (std::nearbyint(std::abs(determinant)) < 1) return false;
  for (int step = k - 1; step >= 0; --step) {
    const int row = pivotRow[static_cast<std::size_t>(step)];
    const auto entry = [&](int e) {
      return column[static_cast<std::size_t>(e)][static_cast<std::size_t>(row / kLanes)]
                   [row % kLanes];
    };
    double v = entry(Rows);
    for (int e = step + 1; e < k; ++e) v -= entry(e) * x[static_cast<std::size_t>(e)];
    x[static_cast<std::size_t>(step)] = v / entry(step);
  }
  return true;
}

// The listed face's inverse (one_point_faces.h): the runs in whole numbers,
// false when they are not whole.
template <int Rows>
[[gnu::always_inline]] inline bool byInverse(const ranked::OnePointFace& f, const RightHandSide& b,
                                             std::array<double, Rows>& x) {
  for (int c = 0; c < f.count; ++c) {
    long sum = 0;
    for (int r = 0; r < f.count; ++r)
      sum += long{f.adjugate[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)]} *
             b[static_cast<std::size_t>(f.row[static_cast<std::size_t>(r)])];
    if (sum % f.determinant != 0) return false;
    x[static_cast<std::size_t>(c)] = static_cast<double>(sum / f.determinant);
  }
  return true;
}

template <int Rows>
[[gnu::always_inline]] inline bool onePoint(const RankedProgram& p, const RightHandSide& b,
                                            const Bounds& bounds, Settled& s) {
  const int k = std::popcount(bounds.columns);
  if (k > Rows) return false;
  std::array<int, Rows> kept{};
  int c = 0;
  for (std::uint64_t left = bounds.columns; left != 0; left &= left - 1)
    kept[static_cast<std::size_t>(c++)] = std::countr_zero(left);
  std::array<double, Rows> x{};
  if (const ranked::OnePointFace* f = ranked::onePointFace(p.offDays, bounds.columns)) {
    if (!byInverse<Rows>(*f, b, x)) return false;
  } else if (!eliminated<Rows>(p, b, kept, k, x)) {
    return false;
  }
  // The check, in whole numbers.
  std::array<long, Rows> met{};
  std::array<long, kRanks> ranks{};
  for (c = 0; c < k; ++c) {
    const double runs = std::nearbyint(x[static_cast<std::size_t>(c)]);
    if (!(runs >= 0 && runs <= static_cast<double>(kMostOfARow))) return false;
    const auto n = static_cast<long>(runs);
    const auto j = static_cast<std::size_t>(kept[static_cast<std::size_t>(c)]);
    s.count[j] = static_cast<Count>(n);
    for (int i = 0; i < Rows; ++i)
      met[static_cast<std::size_t>(i)] += p.column[j][static_cast<std::size_t>(i)] * n;
    for (int r = 0; r < kRanks; ++r)
      ranks[static_cast<std::size_t>(r)] += p.cost[static_cast<std::size_t>(r)][j] * n;
  }
  for (int i = 0; i < Rows; ++i) {
    if (met[static_cast<std::size_t>(i)] != b[static_cast<std::size_t>(i)]) return false;
  }
  for (int r = 0; r < kRanks; ++r) {
    if (static_cast<double>(ranks[static_cast<std::size_t>(r)]) !=
        bounds.least[static_cast<std::size_t>(r)])
      return false;
    s.value[static_cast<std::size_t>(r)] = ranks[static_cast<std::size_t>(r)];
  }
  return true;
}
template <int Rows>
[[gnu::always_inline]] inline std::optional<Settled> settleWith(const RankedProgram& p,
                                                                const RightHandSide& b) {
  Bounds bounds;
  if (!boundsOf<Rows>(p, b, bounds)) return std::nullopt;
  if constexpr (Rows == ranked::kDays) {
    // The best assignment's rows are equations: no slack is kept.
    Settled one;
    if (onePoint<Rows>(p, b, bounds, one)) return one;
  }
  Tableau<Rows> t;
  load(p, b, bounds.columns, t);
  for (int step = 0;; ++step) {
    if (step == kMaxSteps) return std::nullopt;
    const int q = entering(t, step);
    if (q < 0) break;
    const int row = leaving(t, q);
    if (row < 0) return std::nullopt;
    exchange(t, row, q);
  }
  if (t.at(0, Rows) < -kZero) return std::nullopt;  // artificials left above 0
  Settled s;
  if (!wholeAssignment(p, b, t, bounds, s)) return std::nullopt;
  return s;
}

// The method for each number of rows, built for the CPU it runs on (the
// clones are plain functions: a template cannot be one with every compiler).
ROTAPLAN_AVX2_CLONES std::optional<Settled> settleBest(const RankedProgram& p,
                                                       const RightHandSide& b) {
  return settleWith<ranked::kDays>(p, b);
}
ROTAPLAN_AVX2_CLONES std::optional<Settled> settleCover(const RankedProgram& p,
                                                        const RightHandSide& b) {
  return settleWith<ranked::kRunsRow + 1>(p, b);
}
ROTAPLAN_AVX2_CLONES std::optional<Settled> settleCoverWithWeekends(const RankedProgram& p,
                                                                    const RightHandSide& b) {
  return settleWith<kMaxRows>(p, b);
}

}  // namespace

std::optional<Settled> settle(const RankedProgram& p, const RightHandSide& b) {
  long daysOff = 0;
  for (int i = 0; i < p.rows; ++i) {
    if (b[static_cast<std::size_t>(i)] < 0 || b[static_cast<std::size_t>(i)] > kMostOfARow)
      return std::nullopt;
    if (i < ranked::kDays) daysOff += b[static_cast<std::size_t>(i)];
  }
  // The runs, which bound every rank in size (the proof above).
  const long runs = p.kind == ranked::ProgramKind::Best ? daysOff / p.offDays : b[ranked::kRunsRow];
  if (runs > kMostOfARow) return std::nullopt;
  switch (p.rows) {
    case ranked::kDays:
      return settleBest(p, b);
    case ranked::kRunsRow + 1:
      return settleCover(p, b);
    default:
      return settleCoverWithWeekends(p, b);
  }
}

std::optional<std::uint64_t> columnsKept(const RankedProgram& p, const RightHandSide& b) {
  Bounds bounds;
  const bool bounded = p.rows == ranked::kDays ? boundsOf<ranked::kDays>(p, b, bounds)
                       : p.rows == ranked::kRunsRow + 1
                           ? boundsOf<ranked::kRunsRow + 1>(p, b, bounds)
                           : boundsOf<kMaxRows>(p, b, bounds);
  if (!bounded) return std::nullopt;
  return bounds.columns;
}

}  // namespace planning::face
