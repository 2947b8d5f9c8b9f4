#include "planning/assignment/pattern_program.h"

#include <CbcModel.hpp>
#include <ClpSimplex.hpp>
#include <CoinMessageHandler.hpp>
#include <CoinPackedMatrix.hpp>
#include <OsiClpSolverInterface.hpp>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "core/fault.h"
#include "planning/assignment/exact_simplex.h"

namespace planning {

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

// One cost minimized by CBC over the rows; nothing when no whole assignment
// meets them.
std::optional<PatternCounts> branchAndBound(const PatternProgram& p, const PatternRow& cost) {
  std::vector<int> rowIndex, columnIndex;
  std::vector<double> element, lower, upper, costs, rowLower, rowUpper;
  for (int i = 0; i < p.rowCount; ++i) {
    const ProgramRow& r = p.rows[static_cast<std::size_t>(i)];
    for (int j = 0; j < p.columns; ++j) {
      const long a = r.coefficient[static_cast<std::size_t>(j)];
      if (a == 0) continue;
      rowIndex.push_back(i);
      columnIndex.push_back(j);
      element.push_back(static_cast<double>(a));
    }
    const double b = static_cast<double>(r.rhs);
    rowLower.push_back(r.sense == RowSense::AtMost ? -COIN_DBL_MAX : b);
    rowUpper.push_back(r.sense == RowSense::AtLeast ? COIN_DBL_MAX : b);
  }
  for (int j = 0; j < p.columns; ++j) {
    lower.push_back(0);
    upper.push_back(COIN_DBL_MAX);
    costs.push_back(static_cast<double>(cost[static_cast<std::size_t>(j)]));
  }
  CoinPackedMatrix matrix(true, rowIndex.data(), columnIndex.data(), element.data(),
                          static_cast<CoinBigIndex>(element.size()));
  matrix.setDimensions(p.rowCount, p.columns);
  OsiClpSolverInterface solver;
  solver.messageHandler()->setLogLevel(0);
  solver.getModelPtr()->setLogLevel(0);
  solver.loadProblem(matrix, lower.data(), upper.data(), costs.data(), rowLower.data(),
                     rowUpper.data());
  for (int j = 0; j < p.columns; ++j) solver.setInteger(j);
  CbcModel model(solver);
  model.setLogLevel(0);
  model.messageHandler()->setLogLevel(0);
  model.setAllowableGap(0.5);  // costs are whole: a gap below 1 is none
  model.setAllowableFractionGap(0.0);
  model.setNumberThreads(0);
  model.branchAndBound();
  if (model.isProvenInfeasible()) return std::nullopt;
  if (!model.isProvenOptimal() || model.bestSolution() == nullptr) {
    throw InternalError("the branch and bound did not settle a pattern program");
  }
  PatternCounts c{};
  const double* x = model.bestSolution();
  for (int j = 0; j < p.columns; ++j) {
    const double v = std::round(x[j]);
    if (v < 0 || std::fabs(x[j] - v) > 1e-6)
      throw InternalError("the solver gave a count that is not whole");
    c[static_cast<std::size_t>(j)] = static_cast<Count>(v);
  }
  return c;
}

// The costs one after another by CBC, each held at its least value for the
// next.
std::optional<ProgramSolution> rankedBranchAndBound(PatternProgram p) {
  std::optional<PatternCounts> found;
  const int levels = p.levelCount;
  for (int l = 0; l < levels; ++l) {
    const PatternRow cost = p.cost[static_cast<std::size_t>(l)];
    found = branchAndBound(p, cost);
    if (!found) return std::nullopt;
    long value = 0;
    for (int j = 0; j < p.columns; ++j)
      value += cost[static_cast<std::size_t>(j)] * (*found)[static_cast<std::size_t>(j)];
    if (l + 1 < levels) p.addRow(RowSense::Equal, value) = cost;
  }
  ProgramSolution s;
  if (levels == 0) {
    found = branchAndBound(p, PatternRow{});
    if (!found) return std::nullopt;
  }
  s.count = *found;
  s.method = ProgramMethod::BranchAndBound;
  return s;
}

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
  std::optional<ProgramSolution> s = rankedBranchAndBound(program);
  if (s) s->value = valuesOf(program, s->count);
  return s;
}

}  // namespace planning
