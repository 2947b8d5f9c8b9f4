/*
 * Answers roster questions as 0/1 programs solved by CBC, choosing the patterns and their order
 * round the cycle together. placesOf builds the rows that any valid cycle must meet, and each
 * public function adds rows for its own question: given lines, exact days off, or a need to cover.
 * minimize then solves for one cost after another, and its outcome tells a proven absence of
 * rosters (None) from a search that was not settled (Unknown).
 */
#include "planning/rotation/roster_oracle.h"

#include <CbcModel.hpp>
#include <CoinMessageHandler.hpp>
#include <CoinPackedMatrix.hpp>
#include <CoinPackedVector.hpp>
#include <OsiClpSolverInterface.hpp>
#include <cmath>
#include <map>
#include <optional>

#include "core/pattern_codes.h"

namespace planning::roster_oracle {
namespace {

using cycle_walk::Rules;

struct Row {
  std::map<int, double> terms;
  double lower, upper;
};

// Stands for no bound on that side of a row.
constexpr double kInfinity = 1e30;

// The program of n places over the patterns whose own days keep the rules.
struct Places {
  int n = 0;
  std::vector<int> codes;
  std::vector<Row> rows;

  // Column of the variable that is 1 when place p holds codes[k]: with 10 codes, place 2 and code
  // 3 give column 23.
  int x(int p, std::size_t k) const {
    return p * static_cast<int>(codes.size()) + static_cast<int>(k);
  }
  int columns() const { return n * static_cast<int>(codes.size()); }
};

Places placesOf(int offDays, int n, const Rules& r) {
  Places m;
  m.n = n;
  for (int code : pattern_codes::all(offDays)) {
    if (cycle_walk::ownDaysKeep(code, r)) m.codes.push_back(code);
  }
  const std::size_t kinds = m.codes.size();
  for (int p = 0; p < n; ++p) {
    Row one{{}, 1, 1};
    for (std::size_t k = 0; k < kinds; ++k) one.terms[m.x(p, k)] += 1;
    m.rows.push_back(one);
    for (std::size_t a = 0; a < kinds; ++a) {
      // If place p holds a, the next place must hold a line that may follow it: x(p, a) less the
      // sum of its allowed followers is at most 0. The last place is followed by place 0. With n =
      // 1 a line has to follow itself, and the +1 and -1 then cancel on one column.
      Row next{{}, -kInfinity, 0};
      next.terms[m.x(p, a)] += 1;
      for (std::size_t b = 0; b < kinds; ++b) {
        if (cycle_walk::mayFollow(m.codes[a], m.codes[b], r)) next.terms[m.x((p + 1) % n, b)] -= 1;
      }
      m.rows.push_back(next);
    }
    if (r.weeks > 0) {
      // A window starts at each place and wraps round. With 3 places and 4 weeks the starting
      // place is met twice and its weekend counts 2, so terms are added up, not set.
      Row window{{}, static_cast<double>(r.weekends), kInfinity};
      for (int j = 0; j < r.weeks; ++j) {
        for (std::size_t k = 0; k < kinds; ++k) {
          if (cycle_walk::weekendOffLine(m.codes[k])) window.terms[m.x((p + j) % n, k)] += 1;
        }
      }
      m.rows.push_back(window);
    }
  }
  if (r.weeks > 0) {
    // Turning a cycle round changes no rule, so place 0 can be held to a weekend-off line, which
    // cuts out many equal rotations. This relies on weekends being at least 1 whenever weeks > 0,
    // as only then must the cycle contain such a line.
    Row first{{}, 1, 1};
    for (std::size_t k = 0; k < kinds; ++k) {
      if (cycle_walk::weekendOffLine(m.codes[k])) first.terms[m.x(0, k)] += 1;
    }
    m.rows.push_back(first);
  }
  return m;
}

// Lines off on day d (0 = Mo), summed over the places.
Row offOn(const Places& m, std::size_t d, double lower, double upper) {
  Row row{{}, lower, upper};
  for (int p = 0; p < m.n; ++p) {
    for (std::size_t k = 0; k < m.codes.size(); ++k) {
      if (!cycle_walk::workDays(m.codes[k])[d]) row.terms[m.x(p, k)] += 1;
    }
  }
  return row;
}

// The least of the costs one after another (each held at its least for
// the next); nothing for no whole point, Unknown when CBC does not settle.
struct Solved {
  Outcome outcome = Outcome::Unknown;
  std::vector<double> least;
};

// Takes rows by value because it adds to them; each cost gets a fresh model over all rows so far.
// The time limit applies to each solve, not to their sum, and least is complete only when the
// outcome is Found.
Solved minimize(const Places& m, std::vector<Row> rows,
                const std::vector<std::vector<double>>& costs, double seconds) {
  Solved result;
  const int columns = m.columns();
  for (const std::vector<double>& cost : costs) {
    CoinPackedMatrix matrix(false, 0, 0);
    matrix.setDimensions(0, columns);
    std::vector<double> lower, upper;
    for (const Row& r : rows) {
      CoinPackedVector v;
      for (const auto& [c, a] : r.terms) {
        if (a != 0) v.insert(c, a);
      }
      matrix.appendRow(v);
      lower.push_back(r.lower);
      upper.push_back(r.upper);
    }
    std::vector<double> lo(static_cast<std::size_t>(columns), 0.0),
        hi(static_cast<std::size_t>(columns), 1.0);
    OsiClpSolverInterface solver;
    solver.messageHandler()->setLogLevel(0);
    solver.loadProblem(matrix, lo.data(), hi.data(), cost.data(), lower.data(), upper.data());
    for (int j = 0; j < columns; ++j) solver.setInteger(j);
    CbcModel model(solver);
    model.setLogLevel(0);
    model.messageHandler()->setLogLevel(0);
    model.setMaximumSeconds(seconds);
    model.branchAndBound();
    if (model.isProvenInfeasible()) {
      result.outcome = Outcome::None;
      return result;
    }
    // Without a proof of optimality the outcome stays Unknown, even if CBC holds some solution.
    if (!model.isProvenOptimal() || model.bestSolution() == nullptr) return result;
    // Costs are whole, so the true least is whole too; rounding drops the solver's small error
    // before the value becomes a bound. A least split of 2 adds the row split <= 2 for the next
    // cost.
    const double value = std::round(model.getObjValue());
    result.least.push_back(value);
    Row held{{}, -kInfinity, value};
    for (int j = 0; j < columns; ++j) {
      if (cost[static_cast<std::size_t>(j)] != 0) held.terms[j] = cost[static_cast<std::size_t>(j)];
    }
    rows.push_back(held);
  }
  result.outcome = Outcome::Found;
  return result;
}

std::vector<std::vector<double>> splitCosts(int offDays, const Places& m) {
  std::vector<double> split(static_cast<std::size_t>(m.columns()), 0.0), second = split;
  for (int p = 0; p < m.n; ++p) {
    for (std::size_t k = 0; k < m.codes.size(); ++k) {
      const pattern_codes::Split s = pattern_codes::splitOf(m.codes[k], offDays);
      split[static_cast<std::size_t>(m.x(p, k))] = s != pattern_codes::Split::None ? 1 : 0;
      second[static_cast<std::size_t>(m.x(p, k))] = s == pattern_codes::Split::Second ? 1 : 0;
    }
  }
  // Callers read least[0] as split and least[1] as second, so this order sets both the priority
  // and the meaning.
  return {split, second};
}

// A code has one digit per day off, so 567 gives 3.
int offDaysOf(int code) {
  int n = 0;
  for (int c = code; c > 0; c /= 10) ++n;
  return n;
}

}  // namespace

Outcome orderExists(const std::vector<int>& lines, const Rules& rules, double seconds) {
  if (lines.empty()) return Outcome::Found;
  // The patterns are drawn for the first line's number of days off, so all the lines must share
  // it.
  Places m = placesOf(offDaysOf(lines.front()), static_cast<int>(lines.size()), rules);
  std::map<int, int> count;
  for (int code : lines) count[code] += 1;
  for (const auto& [code, n] : count) {
    // A line whose own inner blocks break the rules has no column, and no order could mend it.
    if (std::find(m.codes.begin(), m.codes.end(), code) == m.codes.end()) return Outcome::None;
  }
  std::vector<Row> rows = m.rows;
  for (std::size_t k = 0; k < m.codes.size(); ++k) {
    const double n = count.count(m.codes[k]) != 0 ? count[m.codes[k]] : 0;
    // Each pattern fills exactly as many places as it has lines, 0 for patterns not among them.
    Row row{{}, n, n};
    for (int p = 0; p < m.n; ++p) row.terms[m.x(p, k)] += 1;
    rows.push_back(row);
  }
  // The cost is 0 everywhere, so the solve only settles whether an order exists.
  return minimize(m, rows, {std::vector<double>(static_cast<std::size_t>(m.columns()), 0.0)},
                  seconds)
      .outcome;
}

Answer rosterOfRuns(int offDays, const std::array<Count, 7>& off, const Rules& rules,
                    double seconds) {
  long total = 0;
  for (Count c : off) total += c;
  Answer a;
  a.runs = total / offDays;
  // No places means no columns for the rows to refer to, so this is answered before a model is
  // built.
  if (a.runs == 0) {
    a.outcome = Outcome::Found;
    return a;
  }
  Places m = placesOf(offDays, static_cast<int>(a.runs), rules);
  std::vector<Row> rows = m.rows;
  for (std::size_t d = 0; d < 7; ++d) rows.push_back(offOn(m, d, off[d], off[d]));
  const Solved s = minimize(m, rows, splitCosts(offDays, m), seconds);
  a.outcome = s.outcome;
  if (s.outcome == Outcome::Found) {
    a.split = static_cast<long>(s.least[0]);
    a.second = static_cast<long>(s.least[1]);
  }
  return a;
}

Answer cover(int offDays, const Week& need, const Rules& rules, int fewest, int most,
             double seconds) {
  Answer a;
  a.outcome = Outcome::None;
  for (int runs = std::max(1, fewest); runs <= most; ++runs) {
    bool possible = true;
    for (Count c : need) possible = possible && c <= runs;
    // Even with every line at work, a day that needs more than runs cannot be covered.
    if (!possible) continue;
    Places m = placesOf(offDays, runs, rules);
    std::vector<Row> rows = m.rows;
    // An upper bound only: with 8 runs and a need of 5, at most 3 are off, and extra work is
    // allowed.
    for (std::size_t d = 0; d < 7; ++d) rows.push_back(offOn(m, d, -kInfinity, runs - need[d]));
    const Solved s = minimize(m, rows, splitCosts(offDays, m), seconds);
    if (s.outcome == Outcome::Unknown) {
      // The search ends here, since a roster found with more runs could not be shown to have the
      // fewest.
      a.outcome = Outcome::Unknown;
      return a;
    }
    if (s.outcome == Outcome::Found) {
      a.outcome = Outcome::Found;
      a.runs = runs;
      a.split = static_cast<long>(s.least[0]);
      a.second = static_cast<long>(s.least[1]);
      return a;
    }
  }
  return a;
}

}  // namespace planning::roster_oracle
