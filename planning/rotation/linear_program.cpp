#include "planning/rotation/linear_program.h"

#include <algorithm>
#include <cmath>

#include "core/fault.h"

namespace planning {

namespace {

// Multipliers are rounded to whole multiples of 2^-kScaleBits.
constexpr int kScaleBits = 36;

constexpr double kPrimalTolerance = 1e-9;
constexpr double kCostTolerance = 1e-9;
constexpr double kPivotTolerance = 1e-9;

// A status of a variable outside the basis.
constexpr int kAtLower = -1;
constexpr int kAtUpper = -2;
// Logical columns made room for at a time.
constexpr std::size_t kLogicalRoom = 32;

// The least and the most a row's sum can be over the bounds of its columns.
struct Activity {
  long least = 0;
  long most = 0;
};

Activity activityOf(const LinearProgram& p, const LinearRow& row) {
  Activity a;
  for (const ProgramTerm& t : row.terms) {
    const long lo = t.coefficient * p.lower[static_cast<std::size_t>(t.column)];
    const long hi = t.coefficient * p.upper[static_cast<std::size_t>(t.column)];
    a.least += std::min(lo, hi);
    a.most += std::max(lo, hi);
  }
  return a;
}

// The row's activity bounds with an open side closed by what its columns
// allow.
Activity rowBounds(const LinearProgram& p, const LinearRow& row) {
  const Activity a = activityOf(p, row);
  return {row.lower == LinearProgram::kNone ? a.least : row.lower,
          row.upper == LinearProgram::kNone ? a.most : row.upper};
}

Wide wideMin(Wide a, Wide b) {
  return a < b ? a : b;
}

}  // namespace

int LinearProgram::addColumn(long lo, long hi, long c) {
  if (lo > hi) throw InternalError("a column whose lower bound is above its upper");
  lower.push_back(lo);
  upper.push_back(hi);
  cost.push_back(c);
  return columns() - 1;
}

int LinearProgram::addRow(std::vector<ProgramTerm> terms, long lo, long hi) {
  for (const ProgramTerm& t : terms) {
    if (t.column < 0 || t.column >= columns()) throw InternalError("a row term of no column");
  }
  rows.push_back({std::move(terms), lo, hi});
  return rowCount() - 1;
}

Relaxation solveRelaxation(const LinearProgram& program) {
  for (const LinearRow& row : program.rows) {
    const Activity b = rowBounds(program, row);
    if (b.least > b.most) {
      // No activity fits: the row alone is infeasible. Its multiplier, +1
      // or -1, proves it.
      Relaxation r;
      r.status = RelaxationStatus::Infeasible;
      r.multiplier.assign(program.rows.size(), 0.0);
      const Activity a = activityOf(program, row);
      r.multiplier[static_cast<std::size_t>(&row - program.rows.data())] =
          b.least > a.most ? 1.0 : -1.0;
      return r;
    }
  }
  SimplexTableau tableau(program);
  return tableau.solve(program);
}

long ProvenBound::ceiling() const {
  Wide q = num / den;
  if (q * den < num) q += 1;  // den > 0; division truncates toward zero
  return static_cast<long>(q);
}

ProvenBound provenBound(const LinearProgram& p, const std::vector<double>& multiplier,
                        bool withCost) {
  if (multiplier.size() != p.rows.size()) throw InternalError("multipliers of another program");
  // The scale: 2^kScaleBits, less when a multiplier is so large that its
  // scaled value would not stay well within 63 bits.
  double largest = 0;
  for (double v : multiplier) {
    if (!std::isfinite(v)) throw InternalError("a multiplier that is not a number");
    largest = std::max(largest, std::fabs(v));
  }
  int bits = kScaleBits;
  while (bits > 0 && largest * std::ldexp(1.0, bits) > std::ldexp(1.0, 60)) --bits;
  if (largest * std::ldexp(1.0, bits) > std::ldexp(1.0, 60))
    throw InternalError("a multiplier beyond any bound");
  const double scale = std::ldexp(1.0, bits);
  std::vector<Wide> y(p.rows.size());
  // sum over the rows of y_i times the column's coefficient, per column
  std::vector<Wide> reduced(static_cast<std::size_t>(p.columns()), 0);
  for (int j = 0; j < p.columns(); ++j) {
    if (withCost)
      reduced[static_cast<std::size_t>(j)] = static_cast<Wide>(p.cost[static_cast<std::size_t>(j)])
                                             << bits;
  }
  ProvenBound bound;
  bound.den = static_cast<Wide>(1) << bits;
  for (std::size_t i = 0; i < p.rows.size(); ++i) {
    const double v = multiplier[i] * scale;
    const Wide yi = static_cast<Wide>(std::llround(v));
    y[i] = yi;
    if (yi == 0) continue;
    const LinearRow& row = p.rows[i];
    for (const ProgramTerm& t : row.terms)
      reduced[static_cast<std::size_t>(t.column)] -= yi * t.coefficient;
    // The side the multiplier's sign bounds: s_i >= lower_i for y_i > 0,
    // s_i <= upper_i for y_i < 0 (an open side is what the columns allow).
    const Activity b = rowBounds(p, row);
    bound.num += yi > 0 ? yi * b.least : yi * b.most;
  }
  for (int j = 0; j < p.columns(); ++j) {
    const Wide d = reduced[static_cast<std::size_t>(j)];
    bound.num +=
        wideMin(d * p.lower[static_cast<std::size_t>(j)], d * p.upper[static_cast<std::size_t>(j)]);
  }
  return bound;
}

// The simplex method on a dense tableau over the columns and one logical
// variable per row (its activity), every variable bounded: the tableau is
// B^-1 [A | -I], a basic variable is minus the sum over the others of its
// row times their values, and the others stand at a bound. The first phase
// lowers the sum of how far the basic variables lie outside their bounds,
// stopping each step where the first of them comes within them; the
// second lowers the cost. Each step works on the phase the point is in
// (rounding can bring a variable out of its bounds again). Dantzig's rule,
// and the smallest index after a run of steps that move nothing, so that it
// cannot cycle. The reduced costs come from the multipliers y = w_B B^-1
// (w the phase's costs), read from the logical columns: that of row i is
// -e_i, so y_i = -sum_k w_k T(k, n + i), and d_j = c_j - y . A_j.
SimplexTableau::SimplexTableau(const LinearProgram& p) {
  m_ = p.rowCount();
  n_ = p.columns();
  stride_ = static_cast<std::size_t>(n_ + m_) + kLogicalRoom;
  tableau_.assign(static_cast<std::size_t>(m_) * stride_, 0.0);
  const std::size_t total = stride_;
  lo_.resize(total);
  hi_.resize(total);
  cost_.assign(total, 0.0);
  state_.resize(total, kAtLower);
  x_.assign(total, 0.0);
  basis_.resize(static_cast<std::size_t>(m_));
  columnTerms_.resize(static_cast<std::size_t>(n_));
  for (int j = 0; j < n_; ++j) {
    lo_[static_cast<std::size_t>(j)] = static_cast<double>(p.lower[static_cast<std::size_t>(j)]);
    hi_[static_cast<std::size_t>(j)] = static_cast<double>(p.upper[static_cast<std::size_t>(j)]);
    state_[static_cast<std::size_t>(j)] = kAtLower;
    x_[static_cast<std::size_t>(j)] = lo_[static_cast<std::size_t>(j)];
  }
  for (int i = 0; i < m_; ++i) {
    const LinearRow& row = p.rows[static_cast<std::size_t>(i)];
    const Activity b = rowBounds(p, row);
    lo_[static_cast<std::size_t>(n_ + i)] = static_cast<double>(b.least);
    hi_[static_cast<std::size_t>(n_ + i)] = static_cast<double>(b.most);
    for (const ProgramTerm& t : row.terms) {
      at(i, t.column) -= static_cast<double>(t.coefficient);
      columnTerms_[static_cast<std::size_t>(t.column)].push_back(
          {i, static_cast<double>(t.coefficient)});
    }
    at(i, n_ + i) = 1.0;
    basis_[static_cast<std::size_t>(i)] = n_ + i;
    state_[static_cast<std::size_t>(n_ + i)] = i;
  }
  refreshBasicValues();
}

void SimplexTableau::widen(std::size_t columns) {
  if (columns <= stride_) return;
  const std::size_t wider = columns + kLogicalRoom;
  std::vector<double> t(static_cast<std::size_t>(m_) * wider, 0.0);
  for (int i = 0; i < m_; ++i) {
    std::copy(tableau_.begin() + static_cast<long>(static_cast<std::size_t>(i) * stride_),
              tableau_.begin() + static_cast<long>(static_cast<std::size_t>(i) * stride_ + stride_),
              t.begin() + static_cast<long>(static_cast<std::size_t>(i) * wider));
  }
  tableau_ = std::move(t);
  stride_ = wider;
  lo_.resize(wider);
  hi_.resize(wider);
  cost_.resize(wider, 0.0);
  state_.resize(wider, kAtLower);
  x_.resize(wider, 0.0);
}

// The new row with its logical basic: its tableau row is -a plus, for each
// basic column j of a, a_j times j's row (which puts 0 under every basic
// column), and 1 under its own logical.
void SimplexTableau::addRow(const LinearProgram& p, int row) {
  if (row != m_) throw InternalError("a row added out of turn");
  const LinearRow& r = p.rows[static_cast<std::size_t>(row)];
  const int logical = n_ + m_;
  widen(static_cast<std::size_t>(logical) + 1);
  tableau_.resize(tableau_.size() + stride_, 0.0);
  m_ += 1;
  const int i = m_ - 1;
  double value = 0;
  for (const ProgramTerm& t : r.terms) {
    const double a = static_cast<double>(t.coefficient);
    columnTerms_[static_cast<std::size_t>(t.column)].push_back({i, a});
    value += a * x_[static_cast<std::size_t>(t.column)];
    at(i, t.column) -= a;
    const int home = state_[static_cast<std::size_t>(t.column)];
    if (home >= 0) {
      for (std::size_t j = 0; j < static_cast<std::size_t>(logical); ++j)
        at(i, static_cast<int>(j)) += a * tab(home, static_cast<int>(j));
    }
  }
  at(i, logical) = 1.0;
  const Activity b = rowBounds(p, r);
  lo_[static_cast<std::size_t>(logical)] = static_cast<double>(b.least);
  hi_[static_cast<std::size_t>(logical)] = static_cast<double>(b.most);
  basis_.push_back(logical);
  state_[static_cast<std::size_t>(logical)] = i;
  x_[static_cast<std::size_t>(logical)] = value;
}

void SimplexTableau::moveNonbasic(int j, double to) {
  const double by = to - x_[static_cast<std::size_t>(j)];
  if (by == 0.0) return;
  x_[static_cast<std::size_t>(j)] = to;
  for (int i = 0; i < m_; ++i) {
    const double t = tab(i, j);
    if (t != 0.0) x_[static_cast<std::size_t>(basis_[static_cast<std::size_t>(i)])] -= t * by;
  }
}

void SimplexTableau::setBounds(const LinearProgram& p, int column) {
  const std::size_t j = static_cast<std::size_t>(column);
  lo_[j] = static_cast<double>(p.lower[j]);
  hi_[j] = static_cast<double>(p.upper[j]);
  if (basic(column)) return;
  if (state_[j] == kAtUpper) {
    moveNonbasic(column, hi_[j]);
  } else {
    moveNonbasic(column, lo_[j]);
  }
}

Relaxation SimplexTableau::solve(const LinearProgram& p) {
  for (int j = 0; j < n_; ++j)
    cost_[static_cast<std::size_t>(j)] = static_cast<double>(p.cost[static_cast<std::size_t>(j)]);
  Relaxation r;
  degenerateRun_ = 0;
  blandMode_ = false;
  refreshBasicValues();
  const long limit = 50L * (m_ + n_) + 1000;
  for (long step = 0; step < limit; ++step) {
    if (step % 64 == 63) refreshBasicValues();
    computeInfeasibility();
    const bool secondPhase = !infeasible_;
    computeMultipliers(secondPhase);
    computeReducedCosts(secondPhase);
    const int q = entering();
    if (q < 0) {
      r.status = secondPhase ? RelaxationStatus::Optimal : RelaxationStatus::Infeasible;
      r.multiplier.assign(y_.begin(), y_.begin() + m_);
      refreshBasicValues();
      r.value.assign(x_.begin(), x_.begin() + n_);
      for (int j = 0; j < n_; ++j)
        r.objective += cost_[static_cast<std::size_t>(j)] * x_[static_cast<std::size_t>(j)];
      return r;
    }
    const bool moved = stepAlong(q, secondPhase);
    degenerateRun_ = moved ? 0 : degenerateRun_ + 1;
    blandMode_ = degenerateRun_ > 50;
  }
  r.status = RelaxationStatus::Unsettled;
  return r;
}

void SimplexTableau::refreshBasicValues() {
  std::vector<int> off;
  for (int j = 0; j < n_ + m_; ++j) {
    if (!basic(j) && x_[static_cast<std::size_t>(j)] != 0.0) off.push_back(j);
  }
  for (int i = 0; i < m_; ++i) {
    double v = 0;
    for (int j : off) v -= tab(i, j) * x_[static_cast<std::size_t>(j)];
    x_[static_cast<std::size_t>(basis_[static_cast<std::size_t>(i)])] = v;
  }
}

void SimplexTableau::computeInfeasibility() {
  gradient_.assign(static_cast<std::size_t>(m_), 0.0);
  infeasible_ = false;
  for (int i = 0; i < m_; ++i) {
    const std::size_t b = static_cast<std::size_t>(basis_[static_cast<std::size_t>(i)]);
    if (x_[b] < lo_[b] - kPrimalTolerance) {
      gradient_[static_cast<std::size_t>(i)] = -1.0;
      infeasible_ = true;
    } else if (x_[b] > hi_[b] + kPrimalTolerance) {
      gradient_[static_cast<std::size_t>(i)] = 1.0;
      infeasible_ = true;
    }
  }
}

void SimplexTableau::computeMultipliers(bool secondPhase) {
  y_.assign(static_cast<std::size_t>(m_), 0.0);
  for (int k = 0; k < m_; ++k) {
    const double w = secondPhase
                         ? cost_[static_cast<std::size_t>(basis_[static_cast<std::size_t>(k)])]
                         : gradient_[static_cast<std::size_t>(k)];
    if (w == 0.0) continue;
    const double* row =
        &tableau_[static_cast<std::size_t>(k) * stride_ + static_cast<std::size_t>(n_)];
    for (int i = 0; i < m_; ++i) y_[static_cast<std::size_t>(i)] -= w * row[i];
  }
}

// d_j = c_j - y . A_j for the columns, d_(n+i) = y_i for the logicals.
void SimplexTableau::computeReducedCosts(bool secondPhase) {
  reduced_.assign(static_cast<std::size_t>(n_ + m_), 0.0);
  for (int j = 0; j < n_; ++j) {
    if (basic(j)) continue;
    double d = secondPhase ? cost_[static_cast<std::size_t>(j)] : 0.0;
    for (const auto& [i, a] : columnTerms_[static_cast<std::size_t>(j)])
      d -= y_[static_cast<std::size_t>(i)] * a;
    reduced_[static_cast<std::size_t>(j)] = d;
  }
  for (int i = 0; i < m_; ++i) {
    if (!basic(n_ + i))
      reduced_[static_cast<std::size_t>(n_ + i)] = y_[static_cast<std::size_t>(i)];
  }
}

int SimplexTableau::entering() const {
  int best = -1;
  double bestGain = 0;
  for (int j = 0; j < n_ + m_; ++j) {
    const std::size_t k = static_cast<std::size_t>(j);
    if (basic(j) || hi_[k] - lo_[k] <= kPrimalTolerance) continue;
    const double d = reduced_[k];
    const double gain = state_[k] == kAtLower ? -d : d;
    if (gain <= kCostTolerance) continue;
    if (blandMode_) return j;
    if (gain > bestGain) {
      bestGain = gain;
      best = j;
    }
  }
  return best;
}

// How far a basic variable may move at the given rate before it meets the
// bound it stops at (in the first phase, one that lies outside its bounds
// stops where it comes within them); negative for no limit.
double SimplexTableau::limitOf(int i, double rate, bool secondPhase, bool& toUpper) const {
  const std::size_t b = static_cast<std::size_t>(basis_[static_cast<std::size_t>(i)]);
  const double v = x_[b];
  toUpper = false;
  if (rate > 0) {
    if (!secondPhase && v < lo_[b] - kPrimalTolerance) return (lo_[b] - v) / rate;
    if (v > hi_[b] + kPrimalTolerance) return -1;
    toUpper = true;
    return std::max(0.0, (hi_[b] - v) / rate);
  }
  if (!secondPhase && v > hi_[b] + kPrimalTolerance) {
    toUpper = true;
    return (hi_[b] - v) / rate;
  }
  if (v < lo_[b] - kPrimalTolerance) return -1;
  return std::max(0.0, (lo_[b] - v) / rate);
}

// Moves variable q from its bound as far as the bounds allow; true when it
// moved at all. Of the rows that stop it first, the one with the largest
// rate leaves (the smallest variable in Bland's mode).
bool SimplexTableau::stepAlong(int q, bool secondPhase) {
  const std::size_t qk = static_cast<std::size_t>(q);
  const double dir = state_[qk] == kAtLower ? 1.0 : -1.0;
  const double range = hi_[qk] - lo_[qk];
  double least = range;
  for (int i = 0; i < m_; ++i) {
    const double rate = -tab(i, q) * dir;
    if (std::fabs(rate) <= kPivotTolerance) continue;
    bool toUpper = false;
    const double limit = limitOf(i, rate, secondPhase, toUpper);
    if (limit >= 0) least = std::min(least, limit);
  }
  int leaving = -1;
  bool leavesAtUpper = false;
  double bestRate = 0;
  if (least < range - 1e-12) {
    for (int i = 0; i < m_; ++i) {
      const double rate = -tab(i, q) * dir;
      if (std::fabs(rate) <= kPivotTolerance) continue;
      bool toUpper = false;
      const double limit = limitOf(i, rate, secondPhase, toUpper);
      if (limit < 0 || limit > least + 1e-12) continue;
      const bool better = leaving < 0 || (blandMode_ ? basis_[static_cast<std::size_t>(i)] <
                                                           basis_[static_cast<std::size_t>(leaving)]
                                                     : std::fabs(rate) > bestRate);
      if (better) {
        leaving = i;
        leavesAtUpper = toUpper;
        bestRate = std::fabs(rate);
      }
    }
  }
  x_[qk] += dir * least;
  for (int i = 0; i < m_; ++i) {
    const double rate = -tab(i, q) * dir;
    if (rate != 0.0)
      x_[static_cast<std::size_t>(basis_[static_cast<std::size_t>(i)])] += rate * least;
  }
  if (leaving < 0) {  // the entering variable reaches its other bound
    state_[qk] = state_[qk] == kAtLower ? kAtUpper : kAtLower;
    x_[qk] = state_[qk] == kAtLower ? lo_[qk] : hi_[qk];
    return least > kPrimalTolerance;
  }
  const std::size_t out = static_cast<std::size_t>(basis_[static_cast<std::size_t>(leaving)]);
  pivot(leaving, q);
  state_[out] = leavesAtUpper ? kAtUpper : kAtLower;
  x_[out] = leavesAtUpper ? hi_[out] : lo_[out];
  return least > kPrimalTolerance;
}

void SimplexTableau::pivot(int r, int q) {
  const int total = n_ + m_;
  double* pivotRow = &tableau_[static_cast<std::size_t>(r) * stride_];
  const double p = pivotRow[q];
  nonzero_.clear();
  for (int j = 0; j < total; ++j) {
    if (pivotRow[j] == 0.0) continue;
    pivotRow[j] /= p;
    nonzero_.push_back(j);
  }
  pivotRow[q] = 1.0;
  for (int i = 0; i < m_; ++i) {
    if (i == r) continue;
    double* row = &tableau_[static_cast<std::size_t>(i) * stride_];
    const double f = row[q];
    if (f == 0.0) continue;
    for (int j : nonzero_) row[j] -= f * pivotRow[j];
    row[q] = 0.0;
  }
  basis_[static_cast<std::size_t>(r)] = q;
  state_[static_cast<std::size_t>(q)] = r;
}

}  // namespace planning
