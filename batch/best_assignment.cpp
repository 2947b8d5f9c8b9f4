#include "batch/best_assignment.h"

#include <CbcModel.hpp>
#include <CoinMessageHandler.hpp>
#include <CoinPackedMatrix.hpp>
#include <OsiClpSolverInterface.hpp>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "batch/pattern_codes.h"
#include "shell/fault.h"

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

// The integer program: one whole variable per pattern, one equation per day.
// A split run costs weight, one of the second class weight + 1, with weight
// above any possible count of the second class, so that the one sum ranks
// assignments by split runs first and by the second class next.
void solve(int offDaysPerRun, const std::array<Count, 7>& offByDay, Count runCount,
           BestAssignment& out) {
  const auto codes = pattern_codes::all(offDaysPerRun);
  const int n = static_cast<int>(codes.size());
  const double weight = static_cast<double>(runCount) + 1.0;

  std::vector<int> rows, cols;
  std::vector<double> elements;
  std::vector<double> cost(n), lower(n, 0.0), upper(n, static_cast<double>(runCount));
  for (int j = 0; j < n; ++j) {
    const Split s = pattern_codes::splitOf(codes[j], offDaysPerRun);
    cost[j] = s == Split::None ? 0.0 : s == Split::First ? weight : weight + 1.0;
    for (int d = 1; d <= 7; ++d) {
      if (!pattern_codes::holdsDay(codes[j], d)) continue;
      rows.push_back(d - 1);
      cols.push_back(j);
      elements.push_back(1.0);
    }
  }
  const CoinPackedMatrix matrix(true, rows.data(), cols.data(), elements.data(),
                                static_cast<CoinBigIndex>(elements.size()));
  std::vector<double> rhs(7);
  for (int d = 0; d < 7; ++d) rhs[d] = offByDay[d];

  OsiClpSolverInterface solver;
  solver.messageHandler()->setLogLevel(0);
  solver.getModelPtr()->messageHandler()->setLogLevel(0);
  solver.loadProblem(matrix, lower.data(), upper.data(), cost.data(), rhs.data(), rhs.data());
  for (int j = 0; j < n; ++j) solver.setInteger(j);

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
  const double* x = model.bestSolution();
  for (int j = 0; j < n; ++j) {
    const long v = std::lround(x[j]);
    if (v < 0 || std::fabs(x[j] - static_cast<double>(v)) > 1e-6) {
      throw Fault("the solver gave a count that is not whole");
    }
    out.patternCount[j] = static_cast<Count>(v);
  }
}

}  // namespace

BestAssignment bestAssignment(int offDaysPerRun, const std::array<Count, 7>& offByDay) {
  const auto codes = pattern_codes::all(offDaysPerRun);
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

  BestAssignment best;
  if (!withoutSplits(offDaysPerRun, offByDay, best)) solve(offDaysPerRun, offByDay, runCount, best);

  // Check the assignment against the counts and total its split classes.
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
  return best;
}
