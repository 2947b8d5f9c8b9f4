/*
 * Finds, by integer programming with CBC, the best values that whole runs per days-off pattern can
 * reach, as reference results for the tests. Each public function builds its own Model, one column
 * per pattern code, adds rows for the days and for any weekend demand, and minimizes one cost
 * after another. A cost already minimized is held as a row at its least value, so a later cost
 * chooses only among assignments still best on the earlier ones. The order of these calls is
 * therefore the order of the ranking.
 */
#include "planning/assignment/rules_oracle.h"

#include <CbcModel.hpp>
#include <ClpSimplex.hpp>
#include <CoinMessageHandler.hpp>
#include <CoinPackedMatrix.hpp>
#include <OsiClpSolverInterface.hpp>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "core/pattern_codes.h"

namespace planning {

namespace rules_oracle {
namespace {

using pattern_codes::Split;

// One constraint, lower <= coefficient * runs <= upper, with a coefficient for each code of the
// model in the same order. Equal bounds make it an equality.
struct Row {
  std::vector<double> coefficient;
  double lower, upper;
};

struct Model {
  std::vector<int> codes;
  std::vector<Row> rows;
};

Model modelOf(int offDays) {
  Model m;
  for (int code : pattern_codes::all(offDays)) m.codes.push_back(code);
  return m;
}

// Takes the decimal digits of the code as its days off, last digit first: 127 holds days 7, 2 and
// 1.
bool hasDay(int code, int day) {
  for (int c = code; c > 0; c /= 10) {
    if (c % 10 == day) return true;
  }
  return false;
}

std::vector<double> weekendColumn(const Model& m) {
  std::vector<double> v;
  for (int code : m.codes) v.push_back(hasDay(code, 6) && hasDay(code, 7) ? 1 : 0);
  return v;
}

std::vector<double> splitCost(const Model& m, int offDays) {
  std::vector<double> v;
  for (int code : m.codes)
    v.push_back(pattern_codes::splitOf(code, offDays) != Split::None ? 1 : 0);
  return v;
}

// A Second split also costs 1 in splitCost, so this cost only tells apart assignments once their
// split total is held.
std::vector<double> secondCost(const Model& m, int offDays) {
  std::vector<double> v;
  for (int code : m.codes)
    v.push_back(pattern_codes::splitOf(code, offDays) == Split::Second ? 1 : 0);
  return v;
}

// Day d is stored at off[d - 1]. With off[0] = 4, the patterns that hold day 1 must total exactly
// 4 runs.
void addDays(Model& m, const std::array<Count, 7>& off) {
  for (int d = 1; d <= 7; ++d) {
    Row r{{},
          static_cast<double>(off[static_cast<std::size_t>(d - 1)]),
          static_cast<double>(off[static_cast<std::size_t>(d - 1)])};
    for (int code : m.codes) r.coefficient.push_back(hasDay(code, d) ? 1 : 0);
    m.rows.push_back(r);
  }
}

// The least value of the cost over whole runs per pattern; nothing when no
// whole assignment meets the rows.
std::optional<double> minimize(const Model& m, const std::vector<double>& cost) {
  const int n = static_cast<int>(m.codes.size());
  std::vector<int> ri, ci;
  std::vector<double> el, lo(static_cast<std::size_t>(n), 0.0),
      hi(static_cast<std::size_t>(n), 1e9), rl, ru;
  for (std::size_t r = 0; r < m.rows.size(); ++r) {
    for (int j = 0; j < n; ++j) {
      const double a = m.rows[r].coefficient[static_cast<std::size_t>(j)];
      if (a == 0) continue;
      ri.push_back(static_cast<int>(r));
      ci.push_back(j);
      el.push_back(a);
    }
    rl.push_back(m.rows[r].lower);
    ru.push_back(m.rows[r].upper);
  }
  CoinPackedMatrix matrix(true, ri.data(), ci.data(), el.data(),
                          static_cast<CoinBigIndex>(el.size()));
  // The triplets leave out zeros, so a trailing row or column without entries would be lost from
  // the size taken from them; the bounds and costs need the full size.
  matrix.setDimensions(static_cast<int>(m.rows.size()), n);
  OsiClpSolverInterface solver;
  solver.messageHandler()->setLogLevel(0);
  solver.getModelPtr()->setLogLevel(0);
  solver.loadProblem(matrix, lo.data(), hi.data(), cost.data(), rl.data(), ru.data());
  for (int j = 0; j < n; ++j) solver.setInteger(j);
  CbcModel model(solver);
  model.setLogLevel(0);
  model.messageHandler()->setLogLevel(0);
  // Whole-number costs give objective values at least 1 apart, so a gap of 0.5 cannot accept a
  // worse one.
  model.setAllowableGap(0.5);
  model.setAllowableFractionGap(0.0);
  model.setNumberThreads(0);
  model.branchAndBound();
  if (model.isProvenInfeasible()) return std::nullopt;
  // A search that stops for another reason throws, so that it is not mistaken for a model without
  // an assignment.
  if (!model.isProvenOptimal() || model.bestSolution() == nullptr)
    throw std::runtime_error("CBC did not settle the oracle's model");
  // The solver works in floating point: 2.9999999 must become 3 before the callers cast to long,
  // which would cut it to 2.
  return std::round(model.getObjValue());
}

// Minimizes the cost and holds it there for the next.
std::optional<double> minimizeAndHold(Model& m, const std::vector<double>& cost) {
  const std::optional<double> v = minimize(m, cost);
  if (v) m.rows.push_back({cost, *v, *v});
  return v;
}

// Minus the weekend-off runs of each pattern: their least is minus the most.
std::vector<double> fewestWeekendsCost(const Model& m) {
  std::vector<double> cost = weekendColumn(m);
  for (double& c : cost) c = -c;
  return cost;
}

// Stands for an open side of a row. It is a finite bound, so row sums have to stay well below it.
constexpr double kNone = 1e12;

}  // namespace

long mostWeekendsOff(int offDays, const std::array<Count, 7>& off) {
  Model m = modelOf(offDays);
  addDays(m, off);
  const std::optional<double> v = minimize(m, fewestWeekendsCost(m));
  if (!v) throw std::runtime_error("counts with no assignment");
  return static_cast<long>(-*v);
}

// The weekend demand is a lower bound, so more weekends off are allowed. The weekends field of the
// result is not filled in.
std::optional<Rank> weekendBest(int offDays, const std::array<Count, 7>& off, long weekends) {
  Model m = modelOf(offDays);
  addDays(m, off);
  m.rows.push_back({weekendColumn(m), static_cast<double>(weekends), kNone});
  const std::optional<double> split = minimizeAndHold(m, splitCost(m, offDays));
  if (!split) return std::nullopt;
  const std::optional<double> second = minimize(m, secondCost(m, offDays));
  return Rank{static_cast<long>(*split), static_cast<long>(*second)};
}

long fewestSplitRuns(int offDays, const std::array<Count, 7>& off, long weekends) {
  Model m = modelOf(offDays);
  addDays(m, off);
  m.rows.push_back({weekendColumn(m), static_cast<double>(weekends), kNone});
  const std::optional<double> split = minimize(m, splitCost(m, offDays));
  if (!split) throw std::runtime_error("no assignment with that many weekends off");
  return static_cast<long>(*split);
}

Rank best(int offDays, const std::array<Count, 7>& off) {
  Model m = modelOf(offDays);
  addDays(m, off);
  const std::optional<double> split = minimizeAndHold(m, splitCost(m, offDays));
  if (!split) throw std::runtime_error("counts with no assignment");
  // The assignment that reached the held value still meets every row, so this program and the next
  // have a solution to dereference.
  const double second = *minimizeAndHold(m, secondCost(m, offDays));
  const double weekends = -*minimize(m, fewestWeekendsCost(m));
  return Rank{static_cast<long>(*split), static_cast<long>(second), static_cast<long>(weekends)};
}

// Rows and costs come from the program; the codes only set the number of columns, which must match
// program.columns because minimize reads one coefficient per code.
std::optional<std::array<long, kMaxProgramLevels>> leastValues(const PatternProgram& program) {
  Model m = modelOf(program.offDays);
  for (int i = 0; i < program.rowCount; ++i) {
    const ProgramRow& r = program.rows[static_cast<std::size_t>(i)];
    const auto rhs = static_cast<double>(r.rhs);
    Row row{
        {}, r.sense == RowSense::AtMost ? -kNone : rhs, r.sense == RowSense::AtLeast ? kNone : rhs};
    for (int j = 0; j < program.columns; ++j)
      row.coefficient.push_back(static_cast<double>(r.coefficient[static_cast<std::size_t>(j)]));
    m.rows.push_back(row);
  }
  std::array<long, kMaxProgramLevels> values{};
  // Without costs only feasibility is left to settle, so a zero cost is minimized and the values
  // stay 0.
  if (program.levelCount == 0) {
    if (!minimize(m, std::vector<double>(m.codes.size(), 0.0))) return std::nullopt;
    return values;
  }
  for (int l = 0; l < program.levelCount; ++l) {
    std::vector<double> cost;
    for (int j = 0; j < program.columns; ++j) {
      cost.push_back(static_cast<double>(
          program.cost[static_cast<std::size_t>(l)][static_cast<std::size_t>(j)]));
    }
    const std::optional<double> v = minimizeAndHold(m, cost);
    if (!v) return std::nullopt;
    values[static_cast<std::size_t>(l)] = static_cast<long>(*v);
  }
  return values;
}

std::optional<CoverRank> cover(int offDays, const Week& need, int weekends, int weeks) {
  Model m = modelOf(offDays);
  // Runs at work on day d: those whose pattern has d on.
  for (int d = 1; d <= 7; ++d) {
    Row r{{}, static_cast<double>(need[static_cast<std::size_t>(d - 1)]), kNone};
    for (int code : m.codes) r.coefficient.push_back(hasDay(code, d) ? 0 : 1);
    m.rows.push_back(r);
  }
  if (weeks > 0) {
    Row r{{}, 0, kNone};
    // The share weekend-off runs / runs >= weekends / weeks, multiplied out to stay linear. For 1
    // in 3, a weekend-off run adds 2 and any other takes 1, so one carries two others: 2 - 2 = 0.
    for (int code : m.codes)
      r.coefficient.push_back(weeks * (hasDay(code, 6) && hasDay(code, 7) ? 1 : 0) - weekends);
    m.rows.push_back(r);
  }
  // A cost of 1 per run makes the number of runs the first rank; splits and weekends are compared
  // only among covers with the fewest runs.
  const std::optional<double> runs = minimizeAndHold(m, std::vector<double>(m.codes.size(), 1.0));
  if (!runs) return std::nullopt;
  const double split = *minimizeAndHold(m, splitCost(m, offDays));
  const double second = *minimizeAndHold(m, secondCost(m, offDays));
  const double most = -*minimize(m, fewestWeekendsCost(m));
  return CoverRank{static_cast<long>(*runs), static_cast<long>(split), static_cast<long>(second),
                   static_cast<long>(most)};
}

}  // namespace rules_oracle

}  // namespace planning
