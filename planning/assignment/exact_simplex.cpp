#include "planning/assignment/exact_simplex.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/fault.h"
#include "planning/assignment/fraction_free.h"

namespace planning {

namespace {

// Whole numbers up to 2^52 are exact in a double, and so are sums and
// products that stay below it.
constexpr double kExactLimit = 4503599627370496.0;  // 2^52

// After this many steps the entering column is the first that may enter
// (Bland's rule), which cannot cycle.
constexpr int kDantzigSteps = 60;
constexpr int kMaxSteps = 600;

}  // namespace

// The tableau starts from the rows made equations (a slack of +1 for an upper
// bound, -1 for a lower one) with right-hand sides of at least 0 (a row
// multiplied by -1 where needed); a row whose slack is +1 starts with the
// slack in the basis, every other row with its artificial.
ExactSimplex::Status ExactSimplex::solve(const PatternProgram& program, const PatternCounts* start,
                                         std::span<const Cap> caps) {
  if (program.rowCount + static_cast<int>(caps.size()) > kMaxRows)
    throw InternalError("a pattern program with too many caps");
  load(program, caps);
  boundEntries();
  if (start != nullptr && !crash(*start)) load(program, caps);
  TableRow& phaseOne = table_[static_cast<std::size_t>(rows_)];
  if (!optimize()) return Status::Unsettled;
  if (phaseOne[static_cast<std::size_t>(rhs_)] != 0) return Status::Infeasible;
  // An artificial left in the basis at 0 is pivoted out where its row allows,
  // and the costs are minimized again from there.
  if (!driveOutArtificials() || !optimize()) return Status::Unsettled;
  return Status::Optimal;
}

// A known assignment that meets the rows: its patterns (and the slacks it
// leaves above 0) pivoted into the basis in place of artificials, as many
// pivots as it has, so that the simplex starts at its vertex rather than
// working its way out of phase one. A row whose entry is below 0 is first
// multiplied by -1 (the artificial leaving it changes sign, nothing else).
// False when the columns do not make a basis there (the caller starts
// afresh).
bool ExactSimplex::crash(const PatternCounts& start) {
  std::array<int, kMaxColumns> bring{};
  int count = 0;
  for (int j = 0; j < patterns_; ++j) {
    if (start[static_cast<std::size_t>(j)] > 0) bring[static_cast<std::size_t>(count++)] = j;
  }
  for (int i = 0; i < rows_; ++i) {
    const StartRow r = startRow(i);
    if (r.sense == RowSense::Equal || basis_[static_cast<std::size_t>(i)] == patterns_ + i)
      continue;
    long activity = 0;
    for (int j = 0; j < patterns_; ++j) activity += r.at(j) * start[static_cast<std::size_t>(j)];
    if (activity != r.rhs) bring[static_cast<std::size_t>(count++)] = patterns_ + i;
  }
  for (int c = 0; c < count; ++c) {
    const int q = bring[static_cast<std::size_t>(c)];
    int p = -1;
    for (int i = 0; i < rows_ && p < 0; ++i) {
      if (basis_[static_cast<std::size_t>(i)] >= patterns_ + rows_ &&
          table_[static_cast<std::size_t>(i)][static_cast<std::size_t>(q)] != 0) {
        p = i;
      }
    }
    if (p < 0) return false;
    TableRow& t = table_[static_cast<std::size_t>(p)];
    if (t[static_cast<std::size_t>(q)] < 0) {
      for (int j = 0; j <= rhs_; ++j)
        t[static_cast<std::size_t>(j)] = -t[static_cast<std::size_t>(j)];
    }
    if (!pivot(p, q)) return false;
  }
  for (int i = 0; i < rows_; ++i) {
    const double v = table_[static_cast<std::size_t>(i)][static_cast<std::size_t>(rhs_)];
    if (v < 0 || (basis_[static_cast<std::size_t>(i)] >= patterns_ + rows_ && v != 0)) return false;
  }
  return true;
}

ExactSimplex::StartRow ExactSimplex::startRow(int i) const {
  if (i < program_->rowCount) {
    const ProgramRow& r = program_->rows[static_cast<std::size_t>(i)];
    return {&r.coefficient, 0, r.sense, r.rhs};
  }
  const Cap& cap = caps_[static_cast<std::size_t>(i - program_->rowCount)];
  return {nullptr, cap.pattern, RowSense::AtMost, cap.most};
}

void ExactSimplex::load(const PatternProgram& program, std::span<const Cap> caps) {
  program_ = &program;
  caps_ = caps;
  rows_ = program.rowCount + static_cast<int>(caps.size());
  levels_ = program.levelCount;
  patterns_ = program.columns;
  columns_ = patterns_ + 2 * rows_;
  rhs_ = columns_;
  det_ = 1;
  mayEnter_.fill(false);
  const int tableRows = rows_ + levels_ + 1;
  for (int i = 0; i < tableRows; ++i) {
    TableRow& t = table_[static_cast<std::size_t>(i)];
    std::fill(t.begin(), t.begin() + rhs_ + 1, 0.0);
  }
  for (int j = 0; j < patterns_; ++j) mayEnter_[static_cast<std::size_t>(j)] = true;
  TableRow& phaseOne = table_[static_cast<std::size_t>(rows_)];
  for (int i = 0; i < rows_; ++i) {
    const StartRow r = startRow(i);
    const double sign = r.rhs < 0 ? -1 : 1;
    flipped_[static_cast<std::size_t>(i)] = r.rhs < 0 ? -1 : 1;
    TableRow& t = table_[static_cast<std::size_t>(i)];
    for (int j = 0; j < patterns_; ++j)
      t[static_cast<std::size_t>(j)] = sign * static_cast<double>(r.at(j));
    t[static_cast<std::size_t>(rhs_)] = sign * static_cast<double>(r.rhs);
    const int slack = patterns_ + i, artificial = patterns_ + rows_ + i;
    double slackSign = 0;
    if (r.sense == RowSense::AtMost) slackSign = sign;
    if (r.sense == RowSense::AtLeast) slackSign = -sign;
    t[static_cast<std::size_t>(slack)] = slackSign;
    mayEnter_[static_cast<std::size_t>(slack)] = slackSign != 0;
    if (slackSign > 0) {
      basis_[static_cast<std::size_t>(i)] = slack;
      unitColumn_[static_cast<std::size_t>(i)] = slack;
    } else {
      t[static_cast<std::size_t>(artificial)] = 1;
      basis_[static_cast<std::size_t>(i)] = artificial;
      unitColumn_[static_cast<std::size_t>(i)] = artificial;
      // Phase one: the artificial costs 1, so its reduced costs are minus
      // the sum of the rows that start with one.
      for (int j = 0; j < patterns_ + rows_; ++j) {
        phaseOne[static_cast<std::size_t>(j)] -= t[static_cast<std::size_t>(j)];
      }
      phaseOne[static_cast<std::size_t>(rhs_)] -= t[static_cast<std::size_t>(rhs_)];
    }
  }
  for (int l = 0; l < levels_; ++l) {
    TableRow& z = table_[static_cast<std::size_t>(rows_ + 1 + l)];
    for (int j = 0; j < patterns_; ++j) {
      z[static_cast<std::size_t>(j)] = static_cast<double>(
          program.cost[static_cast<std::size_t>(l)][static_cast<std::size_t>(j)]);
    }
  }
}

// The entering column: among those that may enter, the first rank at which
// any reduced cost is below 0 while the ranks above are 0; at that rank the
// most negative (the first of equals), or after many steps the first. The
// ranks are read row by row: a column below 0 at a rank beats every column
// of the ranks after it, so the first rank that has one settles the choice,
// and a column not 0 at a rank is out of the ranks after it.
int ExactSimplex::entering(int step) const {
  if (step >= kDantzigSteps) {
    for (int j = 0; j < columns_; ++j) {
      if (!mayEnter_[static_cast<std::size_t>(j)]) continue;
      for (int rank = 0; rank <= levels_; ++rank) {
        const double c =
            table_[static_cast<std::size_t>(rows_ + rank)][static_cast<std::size_t>(j)];
        if (c == 0) continue;
        if (c < 0) return j;
        break;
      }
    }
    return -1;
  }
  std::array<bool, kMaxColumns> open = mayEnter_;
  for (int rank = 0; rank <= levels_; ++rank) {
    const TableRow& z = table_[static_cast<std::size_t>(rows_ + rank)];
    int best = -1;
    double bestCost = 0;
    bool anyOpen = false;
    for (int j = 0; j < columns_; ++j) {
      if (!open[static_cast<std::size_t>(j)]) continue;
      const double c = z[static_cast<std::size_t>(j)];
      if (c < bestCost) {
        best = j;
        bestCost = c;
      }
      open[static_cast<std::size_t>(j)] = c == 0;
      anyOpen |= c == 0;
    }
    if (best >= 0 || !anyOpen) return best;
  }
  return -1;
}

// The leaving row: the least ratio of right-hand side to a positive entry of
// the entering column, the lowest basic column among equals.
int ExactSimplex::leaving(int q) const {
  int p = -1;
  for (int i = 0; i < rows_; ++i) {
    const TableRow& t = table_[static_cast<std::size_t>(i)];
    const double a = t[static_cast<std::size_t>(q)];
    if (a <= 0) continue;
    if (p < 0) {
      p = i;
      continue;
    }
    const TableRow& at = table_[static_cast<std::size_t>(p)];
    const double lhs = t[static_cast<std::size_t>(rhs_)] * at[static_cast<std::size_t>(q)];
    const double rhs = at[static_cast<std::size_t>(rhs_)] * a;
    if (lhs < rhs ||
        (lhs == rhs && basis_[static_cast<std::size_t>(i)] < basis_[static_cast<std::size_t>(p)])) {
      p = i;
    }
  }
  return p;
}

// Every entry of a constraint row is D times a value of the tableau, a minor
// of the first tableau's constraint rows (the right-hand side one of its
// columns or not); every entry of a cost row is a minor of those rows with
// the cost row below (Bareiss). By Hadamard's inequality a minor is at most
// the product of the norms of its rows; expanded along the right-hand side,
// at most |b|_1 times the product of all rows but one. So the rows' norms as
// they start bound every entry, and the products the pivot forms: the pivot
// (a constraint row's entry outside the right-hand side) times any entry,
// and an entry of the entering column times one of the pivot row. While
// those stay below 2^52 every value the method forms is a whole number that
// a double holds exactly; beyond that the pivots check what they form.
void ExactSimplex::boundEntries() {
  std::array<double, kMaxRows> norm{};
  double b1 = 0;
  for (int i = 0; i < rows_; ++i) {
    const double* t = table_[static_cast<std::size_t>(i)].data();
    double sum = 0;
    for (int j = 0; j < columns_; ++j) sum += t[j] * t[j];
    norm[static_cast<std::size_t>(i)] = std::max(1.0, std::sqrt(sum));
    b1 += std::fabs(t[rhs_]);
  }
  std::sort(norm.begin(), norm.begin() + rows_, std::greater<>());
  double all = 1, allButOne = 1;
  for (int i = 0; i < rows_; ++i) {
    all *= norm[static_cast<std::size_t>(i)];
    if (i + 1 < rows_) allButOne *= norm[static_cast<std::size_t>(i)];
  }
  double costNorm = 1, costRhs = 0;
  for (int i = rows_; i < rows_ + levels_ + 1; ++i) {
    const double* t = table_[static_cast<std::size_t>(i)].data();
    double sum = 0;
    for (int j = 0; j < columns_; ++j) sum += t[j] * t[j];
    costNorm = std::max(costNorm, std::sqrt(sum));
    costRhs = std::max(costRhs, std::fabs(t[rhs_]));
  }
  // Entries outside the right-hand side: constraint rows, then cost rows.
  const double matrix = all, costMatrix = all * costNorm;
  // Any entry, the right-hand side included: constraint rows, then any row.
  const double constraint = std::max(all, b1 * allButOne);
  const double any =
      std::max(constraint, std::max(costMatrix, b1 * allButOne * costNorm + costRhs * all));
  // The pivot (a constraint row's entry outside the right-hand side) times
  // any entry, and an entry of the entering column (outside it) times one of
  // the pivot row; the ratio test multiplies within constraint rows.
  const double product = std::max(matrix * any, std::max(costMatrix, matrix) * constraint);
  checked_ = product >= kExactLimit;
}

// Every other row becomes (pivot * row - entry * pivot row) / D, the pivot
// row stays, and the pivot is the new D (Bareiss, fraction_free.h): the
// division is exact. Checked, false (changing nothing) when a product could
// reach 2^52: each is at most largest^2, their difference twice that.
ROTAPLAN_AVX2_CLONES bool ExactSimplex::pivot(int p, int q) {
  const double piv = table_[static_cast<std::size_t>(p)][static_cast<std::size_t>(q)];
  if (piv <= 0) throw InternalError("the simplex pivoted on an entry that is not positive");
  const int tableRows = rows_ + levels_ + 1;
  const int width = rhs_ + 1;
  if (checked_) {
    double largest = 0;
    for (int i = 0; i < tableRows; ++i) {
      const double* t = table_[static_cast<std::size_t>(i)].data();
      for (int j = 0; j < width; ++j) largest = std::max(largest, std::fabs(t[j]));
    }
    if (2 * largest * largest >= kExactLimit) return false;
  }
  const double oldDet = det_;
  const double inverse = 1 / oldDet;
  const double* pivotRow = table_[static_cast<std::size_t>(p)].data();
  for (int i = 0; i < tableRows; ++i) {
    if (i == p) continue;
    double* t = table_[static_cast<std::size_t>(i)].data();
    const double f = t[q];
    if (f == 0 && piv == oldDet) continue;  // the row stays as it is
    if (oldDet == 1) {
      for (int j = 0; j < width; ++j) t[j] = piv * t[j] - f * pivotRow[j];
    } else {
      for (int j = 0; j < width; ++j) t[j] = exactQuotient(piv * t[j] - f * pivotRow[j], inverse);
    }
  }
  det_ = piv;
  basis_[static_cast<std::size_t>(p)] = q;
  return true;
}

bool ExactSimplex::optimize() {
  for (int step = 0; step < kMaxSteps; ++step) {
    const int q = entering(step);
    if (q < 0) return true;
    const int p = leaving(q);
    if (p < 0) return false;  // unbounded: none of the programs here is
    if (!pivot(p, q)) return false;
  }
  return false;
}

bool ExactSimplex::driveOutArtificials() {
  for (int i = 0; i < rows_; ++i) {
    if (basis_[static_cast<std::size_t>(i)] < patterns_ + rows_) continue;
    TableRow& t = table_[static_cast<std::size_t>(i)];
    if (t[static_cast<std::size_t>(rhs_)] != 0)
      throw InternalError("an artificial variable left above 0");
    for (int j = 0; j < patterns_ + rows_; ++j) {
      if (!mayEnter_[static_cast<std::size_t>(j)] || t[static_cast<std::size_t>(j)] == 0) continue;
      if (t[static_cast<std::size_t>(j)] <
          0) {  // its right-hand side is 0: the row may change sign
        for (int k = 0; k <= rhs_; ++k)
          t[static_cast<std::size_t>(k)] = -t[static_cast<std::size_t>(k)];
      }
      if (!pivot(i, j)) return false;
      break;
    }
    // A row with no entry there is implied by the others and keeps its
    // artificial at 0.
  }
  return true;
}

bool ExactSimplex::whole() const {
  for (int i = 0; i < rows_; ++i) {
    const double v = table_[static_cast<std::size_t>(i)][static_cast<std::size_t>(rhs_)];
    if (std::fmod(v, det_) != 0) return false;
  }
  return true;
}

PatternCounts ExactSimplex::counts() const {
  PatternCounts c{};
  for (int i = 0; i < rows_; ++i) {
    const int j = basis_[static_cast<std::size_t>(i)];
    if (j < patterns_) {
      c[static_cast<std::size_t>(j)] = static_cast<Count>(
          table_[static_cast<std::size_t>(i)][static_cast<std::size_t>(rhs_)] / det_);
    }
  }
  return c;
}

std::array<double, pattern_codes::kMaxPatterns> ExactSimplex::countNumerators() const {
  std::array<double, pattern_codes::kMaxPatterns> n{};
  for (int i = 0; i < rows_; ++i) {
    const int j = basis_[static_cast<std::size_t>(i)];
    if (j < patterns_)
      n[static_cast<std::size_t>(j)] =
          table_[static_cast<std::size_t>(i)][static_cast<std::size_t>(rhs_)];
  }
  return n;
}

double ExactSimplex::levelNumerator(int level) const {
  return -table_[static_cast<std::size_t>(rows_ + 1 + level)][static_cast<std::size_t>(rhs_)];
}

ExactSimplex::Ray ExactSimplex::alongRow(int row) const {
  Ray ray;
  ray.whole = true;
  ray.steps = -1;  // none bound it yet
  const int unit = unitColumn_[static_cast<std::size_t>(row)];
  const double sign = flipped_[static_cast<std::size_t>(row)];
  std::array<double, kMaxRows> move{};
  for (int i = 0; i < rows_; ++i) {
    const TableRow& t = table_[static_cast<std::size_t>(i)];
    const double d = sign * t[static_cast<std::size_t>(unit)];
    move[static_cast<std::size_t>(i)] = d;
    if (std::fmod(d, det_) != 0) ray.whole = false;
    if (d >= 0) continue;
    if (basis_[static_cast<std::size_t>(i)] >= patterns_ + rows_) {
      ray.steps = 0;
      continue;
    }
    const long bound = static_cast<long>(std::floor(t[static_cast<std::size_t>(rhs_)] / -d));
    ray.steps = ray.steps < 0 ? bound : std::min(ray.steps, bound);
  }
  for (int i = 0; i < rows_; ++i) {
    const int j = basis_[static_cast<std::size_t>(i)];
    if (j >= patterns_ + rows_ && move[static_cast<std::size_t>(i)] != 0) ray.steps = 0;
  }
  if (!ray.whole) return ray;
  for (int l = 0; l < levels_; ++l) {
    long change = 0;
    for (int i = 0; i < rows_; ++i) {
      const int j = basis_[static_cast<std::size_t>(i)];
      if (j >= patterns_) continue;
      change += program_->cost[static_cast<std::size_t>(l)][static_cast<std::size_t>(j)] *
                static_cast<long>(move[static_cast<std::size_t>(i)] / det_);
    }
    ray.perStep[static_cast<std::size_t>(l)] = change;
  }
  return ray;
}

}  // namespace planning
