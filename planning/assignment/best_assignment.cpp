#include "planning/assignment/best_assignment.h"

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
#include "planning/assignment/exact_best.h"

namespace planning {

namespace {

using pattern_codes::Split;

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
    throw InternalError("no days-off assignment meets these counts");
  }
  if (!takeWhole(model.bestSolution(), p.columns, out)) {
    throw InternalError("the solver gave a count that is not whole");
  }
}

// The number of runs, after checking that the counts can make whole runs.
Count runCountOf(int offDaysPerRun, const std::array<Count, 7>& offByDay) {
  pattern_codes::all(offDaysPerRun);  // refuses any other number of days off
  std::int64_t total = 0;
  for (Count c : offByDay) {
    if (c < 0) throw InternalError("a negative days-off count");
    total += c;
  }
  if (total % offDaysPerRun != 0) throw InternalError("days off do not make whole runs");
  const Count runCount = static_cast<Count>(total / offDaysPerRun);
  for (Count c : offByDay) {
    if (c > runCount) throw InternalError("more runs off on a day than there are runs");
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
  if (off != offByDay) throw InternalError("the days-off assignment does not meet the counts");
}

}  // namespace

BestAssignment bestAssignment(int offDaysPerRun, const std::array<Count, 7>& offByDay) {
  const Count runCount = runCountOf(offDaysPerRun, offByDay);
  BestAssignment best;
  if (exactBestAssignment(offDaysPerRun, offByDay, runCount, best)) return best;
  solveByBranchAndBound(program(offDaysPerRun, offByDay, runCount), best);
  total(offDaysPerRun, offByDay, best);
  return best;
}

Count fewestSplitRuns(int offDaysPerRun, const std::array<Count, 7>& offByDay) {
  const Count runCount = runCountOf(offDaysPerRun, offByDay);
  Count splitRuns = 0;
  if (exactFewestSplitRuns(offDaysPerRun, offByDay, runCount, splitRuns)) return splitRuns;
  return bestAssignment(offDaysPerRun, offByDay).splitRuns;
}

BestAssignment bestAssignmentByBranchAndBound(int offDaysPerRun,
                                              const std::array<Count, 7>& offByDay) {
  const Count runCount = runCountOf(offDaysPerRun, offByDay);
  BestAssignment best;
  solveByBranchAndBound(program(offDaysPerRun, offByDay, runCount), best);
  total(offDaysPerRun, offByDay, best);
  return best;
}

}  // namespace planning
