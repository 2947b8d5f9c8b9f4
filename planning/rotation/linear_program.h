#pragma once

#include <cstdint>
#include <limits>
#include <vector>

// A small linear program over bounded variables, solved by the simplex
// method in doubles, and the exact check of what it finds: whatever the
// rounding on the way, a lower bound or an infeasibility the program is
// said to have is proven by multipliers, one per row, turned into whole
// numbers and checked in exact integer arithmetic.
//
//   LinearProgram p;
//   const int x = p.addColumn(0, 10, 1), y = p.addColumn(0, 10, 2);
//   p.addRow({{x, 1}, {y, 1}}, 3, LinearProgram::kNone);  // x + y >= 3
//   const Relaxation r = solveRelaxation(p);
//   if (r.status == RelaxationStatus::Optimal) ... provenBound(p, r.multiplier) ...
//
// Why any multipliers prove a bound. Write every row as a_i . x - s_i = 0
// with its activity s_i in [lower_i, upper_i] (a side the row leaves open
// is the least or most the activity can be over the bounds of the
// columns). For every y, each point of the program has
//   c . x = sum_j (c_j - y . A_j) x_j + sum_i y_i s_i,
// and each term is at least its least value over its own interval; their
// sum is a lower bound of c . x over the program, whatever y is. With c = 0
// a bound above 0 proves that no point meets the rows (a Farkas
// certificate). The simplex's multipliers make the bound the relaxation's
// optimum; rounded to whole multiples of 2^-kScaleBits they make it a
// little weaker, and that weaker bound is the one computed, exactly, in
// 128-bit integers.

namespace planning {

using Wide = __int128;

struct ProgramTerm {
  int column = 0;
  long coefficient = 0;
};

struct LinearRow {
  std::vector<ProgramTerm> terms;
  long lower = 0;
  long upper = 0;
};

class LinearProgram {
 public:
  // A row side that bounds nothing.
  static constexpr long kNone = std::numeric_limits<long>::min();

  // A column with whole bounds (lower <= upper) and a whole cost; its
  // number.
  int addColumn(long lower, long upper, long cost);
  // A row lower <= sum of the terms <= upper; either side may be kNone
  // (for upper, read it as no bound above). Its number.
  int addRow(std::vector<ProgramTerm> terms, long lower, long upper);

  int columns() const { return static_cast<int>(lower.size()); }
  int rowCount() const { return static_cast<int>(rows.size()); }

  std::vector<long> lower, upper, cost;
  std::vector<LinearRow> rows;
};

enum class RelaxationStatus {
  Optimal,     // the values and multipliers are the simplex's last
  Infeasible,  // the multipliers are those of its first phase
  Unsettled,   // it did not end within its steps
};

struct Relaxation {
  RelaxationStatus status = RelaxationStatus::Unsettled;
  std::vector<double> value;       // per column
  std::vector<double> multiplier;  // per row
  double objective = 0;
};

// The relaxation of the program: its columns anywhere within their bounds.
Relaxation solveRelaxation(const LinearProgram& program);

// The simplex method kept between relaxations that differ a little (a
// search's parts): the tableau of the last basis, to which rows and
// tightened bounds are added, and from which the next relaxation starts.
class SimplexTableau {
 public:
  explicit SimplexTableau(const LinearProgram& program);

  // The row `row` of the program, added to it after the tableau was made
  // or last grown (rows are added in order).
  void addRow(const LinearProgram& program, int row);
  // The program's bounds of a column, tightened since.
  void setBounds(const LinearProgram& program, int column);
  // The relaxation of the program as it now stands (its costs may differ
  // from the last time).
  Relaxation solve(const LinearProgram& program);

  int rows() const { return m_; }

 private:
  double& at(int i, int j) {
    return tableau_[static_cast<std::size_t>(i) * stride_ + static_cast<std::size_t>(j)];
  }
  double tab(int i, int j) const {
    return tableau_[static_cast<std::size_t>(i) * stride_ + static_cast<std::size_t>(j)];
  }
  bool basic(int j) const { return state_[static_cast<std::size_t>(j)] >= 0; }
  void widen(std::size_t columns);
  void moveNonbasic(int j, double to);
  void refreshBasicValues();
  void computeInfeasibility();
  void computeReducedCosts(bool secondPhase);
  void computeMultipliers(bool secondPhase);
  int entering() const;
  double limitOf(int i, double rate, bool secondPhase, bool& toUpper) const;
  bool stepAlong(int q, bool secondPhase);
  void pivot(int r, int q);

  int m_ = 0, n_ = 0;
  std::size_t stride_ = 0;  // columns of a tableau row: room for more logicals
  std::vector<double> tableau_;
  std::vector<double> lo_, hi_, cost_, x_, reduced_, gradient_, y_;
  std::vector<int> state_;  // the row of a basic variable, else -1 (at lower) or -2 (at upper)
  std::vector<int> basis_;
  std::vector<std::vector<std::pair<int, double>>> columnTerms_;  // per column: (row, coefficient)
  std::vector<int> nonzero_;  // scratch: the nonzero places of the pivot row
  bool infeasible_ = false;
  bool blandMode_ = false;
  int degenerateRun_ = 0;
};

// A lower bound of the cost over the program's points (whole or not),
// num / den with den > 0, proven from the multipliers as above; with
// withCost false, of 0 (a bound above 0 then proves the program has no
// point).
struct ProvenBound {
  Wide num = 0;
  Wide den = 1;

  // Whether the bound is above value.
  bool above(long value) const { return num > static_cast<Wide>(value) * den; }
  // The least whole number at or above the bound.
  long ceiling() const;
};

ProvenBound provenBound(const LinearProgram& program, const std::vector<double>& multiplier,
                        bool withCost = true);

}  // namespace planning
