#include "planning/assignment/pattern_program.h"

#include <cmath>

#include "core/fault.h"
#include "planning/assignment/exact_simplex.h"
#include "planning/assignment/program_branch_and_bound.h"

namespace planning {

std::array<long, kMaxProgramLevels> valuesOf(const PatternProgram& p, const PatternCounts& c) {
  std::array<long, kMaxProgramLevels> v{};
  for (int l = 0; l < p.levelCount; ++l) {
    for (int j = 0; j < p.columns; ++j)
      v[static_cast<std::size_t>(l)] +=
          p.cost[static_cast<std::size_t>(l)][static_cast<std::size_t>(j)] *
          c[static_cast<std::size_t>(j)];
  }
  return v;
}

PatternProgram::PatternProgram(int offDaysPerRun)
    : offDays(offDaysPerRun), columns(static_cast<int>(pattern_codes::all(offDaysPerRun).size())) {}

PatternRow& PatternProgram::addRow(RowSense sense, long rhs) {
  if (rowCount == kMaxProgramRows) throw InternalError("a pattern program with too many rows");
  ProgramRow& row = rows[static_cast<std::size_t>(rowCount++)];
  row = ProgramRow{};
  row.sense = sense;
  row.rhs = rhs;
  return row.coefficient;
}

PatternRow& PatternProgram::addLevel() {
  if (levelCount == kMaxProgramLevels) throw InternalError("a pattern program with too many costs");
  PatternRow& c = cost[static_cast<std::size_t>(levelCount++)];
  c.fill(0);
  return c;
}

namespace {

// Every cost held at its least value (all whole), and a cost that ranks the
// patterns one way, then the other, tried on the face that is left: a whole
// vertex there has every cost at its least, so it is the answer.
std::optional<ProgramSolution> wholeVertexOfFace(const PatternProgram& program,
                                                 const PatternProgram& p,
                                                 const ExactSimplex& solved) {
  if (p.rowCount + p.levelCount > kMaxProgramRows) return std::nullopt;
  PatternProgram face = p;
  face.levelCount = 0;
  for (int l = 0; l < p.levelCount; ++l) {
    const auto value = static_cast<long>(solved.levelNumerator(l) / solved.denominator());
    face.addRow(RowSense::Equal, value) = p.cost[static_cast<std::size_t>(l)];
  }
  ExactSimplex simplex;
  for (int way = 0; way < 2; ++way) {
    face.levelCount = 0;
    PatternRow& order = face.addLevel();
    for (int j = 0; j < face.columns; ++j)
      order[static_cast<std::size_t>(j)] = way == 0 ? j : face.columns - j;
    if (simplex.solve(face) == ExactSimplex::Status::Optimal && simplex.whole()) {
      ProgramSolution s;
      s.count = simplex.counts();
      s.value = valuesOf(program, s.count);
      s.method = ProgramMethod::Relaxation;
      return s;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<ProgramSolution> solvePatternProgram(const PatternProgram& program,
                                                   const PatternCounts* start) {
  ExactSimplex simplex;
  PatternProgram p = program;
  // Each round holds the costs up to the first whose least value is not
  // whole (that one at its value rounded up) by rows of p, and p ranks the
  // rest: at most one round per cost.
  for (int round = 0; round <= program.levelCount; ++round) {
    const ExactSimplex::Status status = simplex.solve(p, round == 0 ? start : nullptr);
    // Infeasible at first: nothing whole either. Later, a held value that no
    // whole assignment reaches: the branch and bound settles it.
    if (status == ExactSimplex::Status::Infeasible && round == 0) return std::nullopt;
    if (status != ExactSimplex::Status::Optimal) break;
    if (simplex.whole()) {
      ProgramSolution s;
      s.count = simplex.counts();
      s.value = valuesOf(program, s.count);
      s.method = ProgramMethod::Relaxation;
      return s;
    }
    int fractional = -1;
    for (int l = 0; l < p.levelCount && fractional < 0; ++l) {
      if (std::fmod(simplex.levelNumerator(l), simplex.denominator()) != 0) fractional = l;
    }
    if (fractional < 0) {
      // Whole least values on a vertex that is not whole: the optimal face
      // may have a whole vertex elsewhere.
      if (std::optional<ProgramSolution> s = wholeVertexOfFace(program, p, simplex)) return s;
      break;
    }
    PatternProgram next = p;
    next.levelCount = 0;
    for (int l = 0; l <= fractional; ++l) {
      // In whole numbers: the least value rounded up (the denominator is above 0).
      const auto num = static_cast<long>(simplex.levelNumerator(l));
      const auto den = static_cast<long>(simplex.denominator());
      const long value = num / den + (num % den > 0 ? 1 : 0);
      next.addRow(RowSense::Equal, value) = p.cost[static_cast<std::size_t>(l)];
    }
    for (int l = fractional + 1; l < p.levelCount; ++l)
      next.addLevel() = p.cost[static_cast<std::size_t>(l)];
    p = next;
  }
  return branchAndBound(program, start);
}

}  // namespace planning
