#include "batch/best_assignment.h"

#include <CbcModel.hpp>
#include <ClpSimplex.hpp>
#include <CoinMessageHandler.hpp>
#include <CoinPackedMatrix.hpp>
#include <OsiClpSolverInterface.hpp>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/fault.h"
#include "core/pattern_codes.h"

namespace {

using pattern_codes::Split;

// The patterns of consecutive days off, one starting on each day, form a 7x7
// circulant system that is regular for two and three days off. When its one
// solution is whole and not negative, it is the only assignment without split
// runs, and so the best; no solver is needed.
struct ConsecutiveSystem {
  std::array<int, 7> codes{};                        // code of the pattern starting on day i+1
  std::array<std::array<std::int64_t, 7>, 7> adj{};  // det * inverse
  std::int64_t det = 0;
};

ConsecutiveSystem consecutiveSystem(int offDaysPerRun) {
  ConsecutiveSystem sys;
  std::array<std::array<double, 14>, 7> m{};  // [A | I]
  for (int start = 0; start < 7; ++start) {
    std::array<int, 3> days{};
    for (int k = 0; k < offDaysPerRun; ++k) days[k] = (start + k) % 7 + 1;
    std::sort(days.begin(), days.begin() + offDaysPerRun);
    int code = 0;
    for (int k = 0; k < offDaysPerRun; ++k) code = code * 10 + days[k];
    sys.codes[start] = code;
    for (int k = 0; k < offDaysPerRun; ++k) m[days[k] - 1][start] = 1.0;
  }
  for (int r = 0; r < 7; ++r) m[r][7 + r] = 1.0;
  // Gauss-Jordan with partial pivoting; the determinant along the way.
  double det = 1.0;
  for (int col = 0; col < 7; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 7; ++r) {
      if (std::fabs(m[r][col]) > std::fabs(m[pivot][col])) pivot = r;
    }
    if (std::fabs(m[pivot][col]) < 1e-9) throw Fault("consecutive patterns are not independent");
    if (pivot != col) {
      std::swap(m[pivot], m[col]);
      det = -det;
    }
    det *= m[col][col];
    const double p = m[col][col];
    for (double& v : m[col]) v /= p;
    for (int r = 0; r < 7; ++r) {
      if (r == col) continue;
      const double f = m[r][col];
      for (int c = 0; c < 14; ++c) m[r][c] -= f * m[col][c];
    }
  }
  sys.det = std::llround(det);
  for (int r = 0; r < 7; ++r) {
    for (int c = 0; c < 7; ++c) sys.adj[r][c] = std::llround(m[r][7 + c] * det);
  }
  // The adjugate must be exact: A * adj = det * I in whole numbers.
  for (int d = 0; d < 7; ++d) {
    for (int c = 0; c < 7; ++c) {
      std::int64_t sum = 0;
      for (int start = 0; start < 7; ++start) {
        if (pattern_codes::holdsDay(sys.codes[start], d + 1)) sum += sys.adj[start][c];
      }
      if (sum != (d == c ? sys.det : 0)) throw Fault("consecutive system is not exact");
    }
  }
  return sys;
}

const ConsecutiveSystem& systemFor(int offDaysPerRun) {
  static const ConsecutiveSystem two = consecutiveSystem(2);
  static const ConsecutiveSystem three = consecutiveSystem(3);
  return offDaysPerRun == 2 ? two : three;
}

int indexOf(std::span<const int> codes, int code) {
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (codes[i] == code) return static_cast<int>(i);
  }
  throw Fault("unknown pattern code " + std::to_string(code));
}

bool withoutSplits(int offDaysPerRun, const std::array<Count, 7>& offByDay, BestAssignment& out) {
  const ConsecutiveSystem& sys = systemFor(offDaysPerRun);
  const auto codes = pattern_codes::all(offDaysPerRun);
  std::array<Count, 7> x{};
  for (int i = 0; i < 7; ++i) {
    std::int64_t y = 0;
    for (int d = 0; d < 7; ++d) y += sys.adj[i][d] * offByDay[d];
    if (y % sys.det != 0) return false;
    const std::int64_t v = y / sys.det;
    if (v < 0) return false;
    x[i] = static_cast<Count>(v);
  }
  for (int i = 0; i < 7; ++i) out.patternCount[indexOf(codes, sys.codes[i])] += x[i];
  return true;
}

// Takes a solution whose every value is whole (within the solver's tolerance);
// gives back false, taking nothing, when one is not.
bool takeWhole(const double* x, int n, BestAssignment& out) {
  for (int j = 0; j < n; ++j) {
    const double v = std::round(x[j]);
    if (v < 0 || std::fabs(x[j] - v) > 1e-6) return false;
  }
  for (int j = 0; j < n; ++j) out.patternCount[j] = static_cast<Count>(std::lround(x[j]));
  return true;
}

// The integer program: one whole variable per pattern, one equation per day.
// A split run costs weight, one of the second class weight + 1, with weight
// above any possible count of the second class, so that the one sum ranks
// assignments by split runs first and by the second class next.
struct Program {
  int columns = 0;
  CoinPackedMatrix matrix;
  std::vector<double> cost, lower, upper, rhs;
};

Program program(int offDaysPerRun, const std::array<Count, 7>& offByDay, Count runCount) {
  const auto codes = pattern_codes::all(offDaysPerRun);
  Program p;
  p.columns = static_cast<int>(codes.size());
  const double weight = static_cast<double>(runCount) + 1.0;
  std::vector<int> rows, cols;
  std::vector<double> elements;
  for (int j = 0; j < p.columns; ++j) {
    const Split s = pattern_codes::splitOf(codes[j], offDaysPerRun);
    p.cost.push_back(s == Split::None ? 0.0 : s == Split::First ? weight : weight + 1.0);
    p.lower.push_back(0.0);
    p.upper.push_back(static_cast<double>(runCount));
    for (int d = 1; d <= 7; ++d) {
      if (!pattern_codes::holdsDay(codes[j], d)) continue;
      rows.push_back(d - 1);
      cols.push_back(j);
      elements.push_back(1.0);
    }
  }
  p.matrix = CoinPackedMatrix(true, rows.data(), cols.data(), elements.data(),
                              static_cast<CoinBigIndex>(elements.size()));
  for (int d = 0; d < 7; ++d) p.rhs.push_back(offByDay[d]);
  return p;
}

// Solves the relaxation, where counts may be fractional. An optimal vertex
// that is whole is optimal for the integer program too: gives back true and
// takes it. Gives back false for a fractional one.
bool solveRelaxation(const Program& p, BestAssignment& out) {
  ClpSimplex relaxation;
  relaxation.setLogLevel(0);
  relaxation.loadProblem(p.matrix, p.lower.data(), p.upper.data(), p.cost.data(), p.rhs.data(),
                         p.rhs.data());
  relaxation.dual();
  if (!relaxation.isProvenOptimal()) throw Fault("no days-off assignment meets these counts");
  return takeWhole(relaxation.primalColumnSolution(), p.columns, out);
}

void solveByBranchAndBound(const Program& p, BestAssignment& out) {
  OsiClpSolverInterface solver;
  solver.messageHandler()->setLogLevel(0);
  solver.getModelPtr()->setLogLevel(0);
  solver.loadProblem(p.matrix, p.lower.data(), p.upper.data(), p.cost.data(), p.rhs.data(),
                     p.rhs.data());
  for (int j = 0; j < p.columns; ++j) solver.setInteger(j);

  CbcModel model(solver);
  model.setLogLevel(0);
  model.messageHandler()->setLogLevel(0);
  model.setAllowableGap(0.5);  // objective values are whole: a gap below 1 is none
  model.setAllowableFractionGap(0.0);
  model.setNumberThreads(0);
  model.branchAndBound();
  if (!model.isProvenOptimal() || model.bestSolution() == nullptr) {
    throw Fault("no days-off assignment meets these counts");
  }
  if (!takeWhole(model.bestSolution(), p.columns, out)) {
    throw Fault("the solver gave a count that is not whole");
  }
}

// The number of runs, after checking that the counts can make whole runs.
Count runCountOf(int offDaysPerRun, const std::array<Count, 7>& offByDay) {
  pattern_codes::all(offDaysPerRun);  // a Fault for any other number of days off
  std::int64_t total = 0;
  for (Count c : offByDay) {
    if (c < 0) throw Fault("a negative days-off count");
    total += c;
  }
  if (total % offDaysPerRun != 0) throw Fault("days off do not make whole runs");
  const Count runCount = static_cast<Count>(total / offDaysPerRun);
  for (Count c : offByDay) {
    if (c > runCount) throw Fault("more runs off on a day than there are runs");
  }
  return runCount;
}

// Checks the assignment against the counts and totals its split classes.
void total(int offDaysPerRun, const std::array<Count, 7>& offByDay, BestAssignment& best) {
  const auto codes = pattern_codes::all(offDaysPerRun);
  std::array<Count, 7> off{};
  for (std::size_t j = 0; j < codes.size(); ++j) {
    const Count runs = best.patternCount[j];
    for (int d = 1; d <= 7; ++d) {
      if (pattern_codes::holdsDay(codes[j], d)) off[d - 1] += runs;
    }
    const Split s = pattern_codes::splitOf(codes[j], offDaysPerRun);
    if (s != Split::None) best.splitRuns += runs;
    if (s == Split::Second) best.splitCount2 += runs;
  }
  if (off != offByDay) throw Fault("the days-off assignment does not meet the counts");
}

}  // namespace

BestAssignment bestAssignment(int offDaysPerRun, const std::array<Count, 7>& offByDay) {
  const Count runCount = runCountOf(offDaysPerRun, offByDay);
  BestAssignment best;
  if (!withoutSplits(offDaysPerRun, offByDay, best)) {
    const Program p = program(offDaysPerRun, offByDay, runCount);
    if (!solveRelaxation(p, best)) solveByBranchAndBound(p, best);
  }
  total(offDaysPerRun, offByDay, best);
  return best;
}

BestAssignment bestAssignmentByBranchAndBound(int offDaysPerRun,
                                              const std::array<Count, 7>& offByDay) {
  const Count runCount = runCountOf(offDaysPerRun, offByDay);
  BestAssignment best;
  solveByBranchAndBound(program(offDaysPerRun, offByDay, runCount), best);
  total(offDaysPerRun, offByDay, best);
  return best;
}
