#pragma once

#include <array>
#include <optional>

#include "core/count.h"
#include "core/pattern_codes.h"
#include "planning/assignment/pattern_counts.h"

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

namespace planning {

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
// branch and bound (program_branch_and_bound.h) settled what the relaxation
// did not.
enum class ProgramMethod { Relaxation, BranchAndBound };

struct ProgramSolution {
  PatternCounts count{};                        // runs per pattern
  std::array<long, kMaxProgramLevels> value{};  // each cost of the assignment
  ProgramMethod method = ProgramMethod::Relaxation;
};

// Each cost of the program at an assignment.
std::array<long, kMaxProgramLevels> valuesOf(const PatternProgram& program,
                                             const PatternCounts& counts);

// The best whole assignment, or nothing when no whole assignment meets the
// rows. Exact: the linear relaxation is solved by the simplex method in whole
// numbers (ExactSimplex, exact_simplex.h); a whole optimal vertex is the answer. When the
// vertex is not whole, the first cost whose least value is not whole is held
// at that value rounded up (no whole assignment does better) and the costs
// above it at theirs, and the relaxation is solved again; a whole vertex then
// is the answer too (nothing whole is better at any rank). When every least
// value is whole and the vertex is not, every cost is held at its value and
// the face that leaves is searched for a whole vertex with a cost ranking
// the patterns one way, then the other (any point of that face is optimal).
// What is still not whole after that, or beyond the simplex's reach, goes to
// the branch and bound over the exact simplex. `start`, when given, is a
// whole assignment known to meet the rows, where the simplex starts.
std::optional<ProgramSolution> solvePatternProgram(const PatternProgram& program,
                                                   const PatternCounts* start = nullptr);

}  // namespace planning
