/*
 * Decides whether lines can stand in one closed cycle by solving for how often each kind follows
 * another. The solver first meets only the row sums, so its answer may fall into separate cycles;
 * joinedToFirst finds such a split, and a row added to the same solver rules it out before the
 * next solve. The loop ends with a joined answer, a proof that none exists, or an exception.
 */
#include "planning/rotation/rotation_cycle_oracle.h"

#include <CbcModel.hpp>
#include <CoinMessageHandler.hpp>
#include <CoinPackedMatrix.hpp>
#include <CoinPackedVector.hpp>
#include <OsiClpSolverInterface.hpp>
#include <cmath>
#include <stdexcept>

namespace planning {

namespace {

struct Arc {
  std::size_t from = 0, to = 0;
};

// The kinds joined to kind 0 by the arcs the answer uses.
std::vector<bool> joinedToFirst(std::size_t kinds, const std::vector<Arc>& arcs, const double* x) {
  // Direction can be ignored: each kind is entered as often as it is left, so kinds joined either
  // way can reach each other.
  std::vector<bool> joined(kinds, false);
  joined[0] = true;
  for (bool grew = true; grew;) {
    grew = false;
    for (std::size_t a = 0; a < arcs.size(); ++a) {
      if (x[a] < 0.5 || joined[arcs[a].from] == joined[arcs[a].to]) continue;
      joined[arcs[a].from] = joined[arcs[a].to] = true;
      grew = true;
    }
  }
  return joined;
}

}  // namespace

bool cycleExists(const std::vector<int>& kinds, const std::vector<Count>& counts,
                 const std::function<bool(int, int)>& mayFollow) {
  const std::size_t k = kinds.size();
  if (k == 0) return true;
  std::vector<Arc> arcs;
  for (std::size_t i = 0; i < k; ++i) {
    for (std::size_t j = 0; j < k; ++j) {
      // A line follows itself only when it is the whole cycle; otherwise a kind needs a second
      // line to follow its own.
      if ((i != j || counts[i] > 1 || k == 1) && mayFollow(kinds[i], kinds[j]))
        arcs.push_back({i, j});
    }
  }
  // Rows 0..k-1: the lines after kind i; k..2k-1: the lines before kind j.
  std::vector<int> rows, cols;
  std::vector<double> elements;
  for (std::size_t a = 0; a < arcs.size(); ++a) {
    rows.push_back(static_cast<int>(arcs[a].from));
    cols.push_back(static_cast<int>(a));
    elements.push_back(1.0);
    rows.push_back(static_cast<int>(k + arcs[a].to));
    cols.push_back(static_cast<int>(a));
    elements.push_back(1.0);
  }
  if (arcs.empty()) return false;
  CoinPackedMatrix matrix(true, rows.data(), cols.data(), elements.data(),
                          static_cast<CoinBigIndex>(elements.size()));
  // The matrix is sized by the largest row index seen. With three kinds and nothing allowed before
  // the last, row 5 would be lost, and with it the demand that makes the problem infeasible.
  if (matrix.getNumRows() < static_cast<int>(2 * k))
    matrix.setDimensions(static_cast<int>(2 * k), static_cast<int>(arcs.size()));
  std::vector<double> lower(arcs.size(), 0.0), upper(arcs.size(), 1e9), cost(arcs.size(), 0.0), rhs;
  for (std::size_t i = 0; i < 2 * k; ++i) rhs.push_back(static_cast<double>(counts[i % k]));
  OsiClpSolverInterface solver;
  solver.messageHandler()->setLogLevel(0);
  solver.getModelPtr()->setLogLevel(0);
  solver.loadProblem(matrix, lower.data(), upper.data(), cost.data(), rhs.data(), rhs.data());
  for (std::size_t a = 0; a < arcs.size(); ++a) solver.setInteger(static_cast<int>(a));
  for (;;) {
    CbcModel model(solver);
    model.setLogLevel(0);
    model.messageHandler()->setLogLevel(0);
    model.setNumberThreads(0);
    model.branchAndBound();
    if (model.isProvenInfeasible()) return false;
    if (!model.isProvenOptimal() || model.bestSolution() == nullptr)
      throw std::runtime_error("the oracle did not settle");
    const std::vector<bool> joined = joinedToFirst(k, arcs, model.bestSolution());
    bool all = true;
    for (bool j : joined) all = all && j;
    if (all) return true;
    // A junction out of the kinds joined to the first.
    CoinPackedVector cut;
    // With counts 2 and 2, x(0,0) = x(1,1) = 2 meets every sum yet makes two cycles; this row then
    // asks x(0,1) >= 1.
    for (std::size_t a = 0; a < arcs.size(); ++a) {
      if (joined[arcs[a].from] && !joined[arcs[a].to]) cut.insert(static_cast<int>(a), 1.0);
    }
    if (cut.getNumElements() == 0) return false;
    solver.addRow(cut, 1.0, solver.getInfinity());
  }
}

}  // namespace planning
