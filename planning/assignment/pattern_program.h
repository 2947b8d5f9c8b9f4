#pragma once

#include <array>
#include <optional>

#include "core/count.h"
#include "core/pattern_codes.h"
#include "planning/assignment/pattern_counts.h"

namespace planning {

// A small integer program over the days-off patterns of a variant: one whole,
// non-negative variable per pattern (the runs that take it), a few rows
// (equations or bounds over the runs per pattern) and up to three costs
// ranked one after another (the first is minimized first, the second among
// the assignments that reach the first's least value, ...). The weekend rule
// and the full cover are such programs.
//
//   PatternProgram p(3);
//   p.addRow(RowSense::Equal, offByDay[0]) ... ;
//   p.addLevel() ...;
//   std::optional<ProgramSolution> s = solvePatternProgram(p);

enum class RowSense { AtMost, Equal, AtLeast };

inline constexpr int kMaxProgramRows = 12;
inline constexpr int kMaxProgramLevels = 3;

using PatternRow = std::array<long, pattern_codes::kMaxPatterns>;

struct ProgramRow {
  PatternRow coefficient{};
  RowSense sense = RowSense::Equal;
  long rhs = 0;
};

struct PatternProgram {
  explicit PatternProgram(int offDaysPerRun);

  int offDays = 0;
  int columns = 0;  // the patterns of pattern_codes::all(offDays)
  int rowCount = 0;
  std::array<ProgramRow, kMaxProgramRows> rows{};
  int levelCount = 0;
  std::array<PatternRow, kMaxProgramLevels> cost{};

  // Adds a row and gives back its coefficients to fill.
  PatternRow& addRow(RowSense sense, long rhs);
  // Adds a cost below those already there and gives back its coefficients.
  PatternRow& addLevel();
};

// How a solution was found: the relaxation ended on a whole vertex, or the
// branch and bound of CBC settled what the relaxation did not.
enum class ProgramMethod { Relaxation, BranchAndBound };

struct ProgramSolution {
  PatternCounts count{};                        // runs per pattern
  std::array<long, kMaxProgramLevels> value{};  // each cost of the assignment
  ProgramMethod method = ProgramMethod::Relaxation;
};

// The best whole assignment, or nothing when no whole assignment meets the
// rows. Exact: the linear relaxation is solved by the simplex method in whole
// numbers (ExactSimplex below); a whole optimal vertex is the answer. When the
// vertex is not whole, the first cost whose least value is not whole is held
// at that value rounded up (no whole assignment does better) and the costs
// above it at theirs, and the relaxation is solved again; a whole vertex then
// is the answer too (nothing whole is better at any rank). When every least
// value is whole and the vertex is not, every cost is held at its value and
// the face that leaves is searched for a whole vertex with a cost ranking
// the patterns one way, then the other (any point of that face is optimal).
// What is still not whole after that, or beyond the simplex's reach, goes to
// CBC, cost by cost. `start`, when given, is an assignment known to meet the rows, where the
// simplex starts.
std::optional<ProgramSolution> solvePatternProgram(const PatternProgram& program,
                                                   const PatternCounts* start = nullptr);

// The simplex method on the linear relaxation, in whole numbers: every entry
// is D times its value, D the determinant of the basis, and the divisions are
// exact (held in doubles, for programs whose every value stays below 2^52 by
// Hadamard's bound; a program beyond that is left unsettled, as is one that
// does not end within its steps). The costs are ranked: a column enters when its reduced
// costs, read rank by rank, first differ from 0 below 0; phase one (the sum of
// the artificial variables) ranks above them all.
class ExactSimplex {
 public:
  enum class Status { Optimal, Infeasible, Unsettled };

  // From the vertex of `start` (an assignment that meets the rows) when
  // given and its patterns make a basis there; else from the artificials.
  Status solve(const PatternProgram& program, const PatternCounts* start = nullptr);

  // After Optimal: whether every basic variable is whole, and the runs per
  // pattern (exact when whole).
  bool whole() const;
  PatternCounts counts() const;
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
  static constexpr int kMaxColumns =
      static_cast<int>(pattern_codes::kMaxPatterns) + 2 * kMaxProgramRows;
  static constexpr int kMaxTableRows = kMaxProgramRows + kMaxProgramLevels + 1;
  using TableRow = std::array<double, kMaxColumns + 1>;  // the last entry: the right-hand side

  void load(const PatternProgram& program);
  bool crash(const PatternCounts& start);
  void boundEntries();
  bool pivot(int p, int q);
  int entering(int step) const;
  int leaving(int q) const;
  bool optimize();
  bool driveOutArtificials();

  const PatternProgram* program_ = nullptr;
  int rows_ = 0, levels_ = 0, patterns_ = 0, columns_ = 0;
  double det_ = 1;
  int rhs_ = 0;                                  // the place of the right-hand side in a table row
  bool checked_ = false;                         // the pivots check the size of what they form
  std::array<TableRow, kMaxTableRows> table_{};  // the rows, then the ranked reduced costs
  std::array<int, kMaxProgramRows> basis_{};
  std::array<int, kMaxProgramRows> unitColumn_{};  // the column that starts as row i's unit column
  std::array<int, kMaxProgramRows> flipped_{};     // -1 when row i was multiplied by -1
  std::array<bool, kMaxColumns> mayEnter_{};
};

}  // namespace planning
