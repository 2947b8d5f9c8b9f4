#include "planning/assignment/program_branch_and_bound.h"

#include <array>
#include <vector>

#include "core/fault.h"
#include "planning/assignment/exact_simplex.h"

namespace planning {

namespace {

constexpr std::size_t kPatterns = pattern_codes::kMaxPatterns;
constexpr long kNoCap = -1;

// A node of the search: the runs of each pattern held at least lower[j] and,
// where cap[j] is not kNoCap, at most cap[j].
struct Node {
  std::array<long, kPatterns> lower{};
  std::array<long, kPatterns> cap{};
};

// The node's program: x = lower + x', so each row's right-hand side less
// what the lower bounds take; a pattern held at its lower bound (cap equal to
// it) has its column and costs made 0, so that it never enters the basis and
// stays at 0. The caps left are those above the lower bounds.
PatternProgram shifted(const PatternProgram& program, const Node& node,
                       std::vector<ExactSimplex::Cap>& caps) {
  PatternProgram q = program;
  caps.clear();
  for (int j = 0; j < q.columns; ++j) {
    const auto k = static_cast<std::size_t>(j);
    const long low = node.lower[k];
    for (int i = 0; i < q.rowCount; ++i) {
      ProgramRow& r = q.rows[static_cast<std::size_t>(i)];
      r.rhs -= r.coefficient[k] * low;
    }
    if (node.cap[k] == kNoCap) continue;
    if (node.cap[k] > low) {
      caps.push_back({j, node.cap[k] - low});
      continue;
    }
    for (int i = 0; i < q.rowCount; ++i) q.rows[static_cast<std::size_t>(i)].coefficient[k] = 0;
    for (int l = 0; l < q.levelCount; ++l) q.cost[static_cast<std::size_t>(l)][k] = 0;
  }
  return q;
}

// The most nodes a search takes: far beyond any program of the patterns
// (they take a handful), a guard against a fault of the search itself.
constexpr long kMostNodes = 1'000'000;

}  // namespace

// Why the search is exact. Every whole assignment of a node's bounds is a
// point of its relaxation, so it ranks no better than the relaxation's least
// values a (exact: the simplex in whole numbers), read rank by rank. A node
// is dropped when a is not below the best whole values I held so far, rank
// by rank (lexicographically): then no whole point of it is below I. (At
// the first rank where a and I differ a > I means every point has that rank
// at least a's value, the ranks before it at theirs, or one before it
// higher; a equal to I at every rank leaves nothing better.) A whole optimal
// vertex is the best of its node. Otherwise a pattern j whose runs v are not
// whole splits the node into x_j <= floor(v) and x_j >= floor(v) + 1, which
// hold every whole point of it between them and cut v off; the runs of
// every pattern are bounded by the rows, so the splitting ends. The lower
// bounds are taken out of the right-hand sides (x = lower + x'), the upper
// ones are rows of their own (caps), one per pattern at most.
std::optional<ProgramSolution> branchAndBound(const PatternProgram& program,
                                              const PatternCounts* start) {
  std::optional<ProgramSolution> best;
  if (start != nullptr) {
    best = ProgramSolution{*start, valuesOf(program, *start), ProgramMethod::BranchAndBound};
  }
  std::vector<Node> open(1);
  open.front().cap.fill(kNoCap);
  std::vector<ExactSimplex::Cap> caps;
  ExactSimplex simplex;
  long nodes = 0;
  while (!open.empty()) {
    if (++nodes > kMostNodes) throw InternalError("the branch and bound did not end");
    const Node node = open.back();
    open.pop_back();
    const PatternProgram q = shifted(program, node, caps);
    const ExactSimplex::Status status = simplex.solve(q, nullptr, caps);
    if (status == ExactSimplex::Status::Infeasible) continue;
    if (status != ExactSimplex::Status::Optimal) {
      throw InternalError("the branch and bound met a relaxation it could not settle");
    }
    const double det = simplex.denominator();
    if (best) {
      // The relaxation's least values against the best held, rank by rank,
      // as whole numbers times det (what the lower bounds add, times det).
      bool below = false;
      for (int l = 0; l < program.levelCount; ++l) {
        double added = 0;
        for (int j = 0; j < program.columns; ++j) {
          added += static_cast<double>(
              program.cost[static_cast<std::size_t>(l)][static_cast<std::size_t>(j)] *
              node.lower[static_cast<std::size_t>(j)]);
        }
        const double a = simplex.levelNumerator(l) + added * det;
        const double i = static_cast<double>(best->value[static_cast<std::size_t>(l)]) * det;
        if (a != i) {
          below = a < i;
          break;
        }
      }
      if (!below) continue;
    }
    const auto numerators = simplex.countNumerators();
    int split = -1;
    for (int j = 0; j < program.columns && split < 0; ++j) {
      const auto n = static_cast<long>(numerators[static_cast<std::size_t>(j)]);
      if (n % static_cast<long>(det) != 0) split = j;
    }
    if (split < 0) {
      ProgramSolution s;
      for (int j = 0; j < program.columns; ++j) {
        const auto k = static_cast<std::size_t>(j);
        s.count[k] = static_cast<Count>(node.lower[k] + static_cast<long>(numerators[k] / det));
      }
      s.value = valuesOf(program, s.count);
      s.method = ProgramMethod::BranchAndBound;
      best = s;
      continue;
    }
    const auto k = static_cast<std::size_t>(split);
    const long whole = static_cast<long>(numerators[k]) / static_cast<long>(det);
    const long below = node.lower[k] + whole;
    Node down = node, up = node;
    down.cap[k] = below;
    up.lower[k] = below + 1;
    // The nearer side first (the one taken last onto the stack).
    const bool upFirst = 2 * (static_cast<long>(numerators[k]) - whole * static_cast<long>(det)) >=
                         static_cast<long>(det);
    open.push_back(upFirst ? down : up);
    open.push_back(upFirst ? up : down);
  }
  return best;
}

}  // namespace planning
