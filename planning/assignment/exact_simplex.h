#pragma once

#include <array>
#include <span>

#include "core/count.h"
#include "core/cpu_clones.h"
#include "core/pattern_codes.h"
#include "planning/assignment/pattern_counts.h"
#include "planning/assignment/pattern_program.h"

// The exact simplex method of the pattern programs (pattern_program.h): the
// linear relaxation of a program solved in whole numbers, rank by rank, with
// what the weekend trade-off reads of its optimal vertex.
//
//   ExactSimplex simplex;
//   if (simplex.solve(program) == ExactSimplex::Status::Optimal && simplex.whole()) ...

namespace planning {

// The simplex method on the linear relaxation, in whole numbers: every entry
// is D times its value, D the determinant of the basis, and the divisions are
// exact (fraction_free.h; held in doubles, for programs whose every product
// stays below 2^52 by Hadamard's bound or, beyond it, by a check of each
// pivot: a program that fails the check is left unsettled, as is one that
// does not end within its steps). The costs are ranked: a column enters when its reduced
// costs, read rank by rank, first differ from 0 below 0; phase one (the sum of
// the artificial variables) ranks above them all.
class ExactSimplex {
 public:
  enum class Status { Optimal, Infeasible, Unsettled };

  // An upper bound on the runs of one pattern, beside the program's rows:
  // the branch and bound's (program_branch_and_bound.h).
  struct Cap {
    int pattern = 0;
    long most = 0;
  };

  // From the vertex of `start` (an assignment that meets the rows) when
  // given and its patterns make a basis there; else from the artificials.
  // Each cap is one more row, after the program's.
  Status solve(const PatternProgram& program, const PatternCounts* start = nullptr,
               std::span<const Cap> caps = {});

  // After Optimal: whether every basic variable is whole, and the runs per
  // pattern (exact when whole).
  bool whole() const;
  PatternCounts counts() const;
  // After Optimal: the runs of each pattern times denominator() (0 for a
  // pattern out of the basis), whole numbers.
  std::array<double, pattern_codes::kMaxPatterns> countNumerators() const;
  // The least value of a cost as a fraction numerator / denominator().
  double levelNumerator(int level) const;
  double denominator() const { return det_; }

  // How the optimal vertex moves as the right-hand side of one row grows in
  // steps of 1, the basis kept: how many steps it stays feasible (so
  // optimal: the reduced costs do not depend on the right-hand side), whether
  // every step keeps it whole, and how much each cost changes per step.
  struct Ray {
    long steps = 0;
    bool whole = false;
    std::array<long, kMaxProgramLevels> perStep{};
  };
  Ray alongRow(int row) const;

 private:
  // The program's rows and a cap on every pattern at most.
  static constexpr int kMaxRows = kMaxProgramRows + static_cast<int>(pattern_codes::kMaxPatterns);
  static constexpr int kMaxColumns = static_cast<int>(pattern_codes::kMaxPatterns) + 2 * kMaxRows;
  static constexpr int kMaxTableRows = kMaxRows + kMaxProgramLevels + 1;
  using TableRow = std::array<double, kMaxColumns + 1>;  // the right-hand side at rhs_

  // A row of the tableau as it starts: one of the program's, or a cap.
  struct StartRow {
    const PatternRow* coefficient = nullptr;  // nullptr: a cap, 1 at `pattern`
    int pattern = 0;
    RowSense sense = RowSense::Equal;
    long rhs = 0;
    long at(int j) const {
      return coefficient ? (*coefficient)[static_cast<std::size_t>(j)] : j == pattern;
    }
  };
  StartRow startRow(int i) const;

  void load(const PatternProgram& program, std::span<const Cap> caps);
  bool crash(const PatternCounts& start);
  void boundEntries();
  ROTAPLAN_AVX2_CLONES bool pivot(int p, int q);
  int entering(int step) const;
  int leaving(int q) const;
  bool optimize();
  bool driveOutArtificials();

  const PatternProgram* program_ = nullptr;
  std::span<const Cap> caps_;
  int rows_ = 0, levels_ = 0, patterns_ = 0, columns_ = 0;
  double det_ = 1;
  int rhs_ = 0;           // the place of the right-hand side in a table row
  bool checked_ = false;  // the pivots check the size of what they form
  // The rows, then the ranked reduced costs; load fills the places it uses.
  std::array<TableRow, kMaxTableRows> table_;
  std::array<int, kMaxRows> basis_{};
  std::array<int, kMaxRows> unitColumn_{};  // the column that starts as row i's unit column
  std::array<int, kMaxRows> flipped_{};     // -1 when row i was multiplied by -1
  std::array<bool, kMaxColumns> mayEnter_{};
};

}  // namespace planning
