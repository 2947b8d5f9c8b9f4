/*
 * Finds closed rounds of excursions in which the depths of any run of `weekends` consecutive
 * excursions sum to at most the depth limit. The constructor builds a graph whose states pair a
 * class with the depths of the latest excursions, and whose steps are the excursions allowed from
 * each state. addTo puts that graph into a linear program as balanced step counts, and partsOf,
 * splitApart and roundOf then read a solution by the column numbers addTo returned. Balance alone
 * admits several separate circuits, so a solution is either split into branches or, once joined,
 * turned into an ordered round.
 */
#include "planning/rotation/excursion_walk.h"

#include <map>

#include "core/fault.h"

namespace planning {

namespace {

// The most states worked out: beyond it a question is left unsettled.
constexpr std::size_t kMaxStates = 1500;

}  // namespace

ExcursionWalk::ExcursionWalk(int classes, int weekends, int depthLimit,
                             std::vector<ExcursionKind> kinds)
    : kinds_(std::move(kinds)) {
  // With weekends = 1 the window is empty: one empty tuple remains, each class has a single state,
  // and only an excursion's own depth is held to the limit. A weekends of 0 would wrap round to a
  // huge unsigned value.
  const std::size_t window = static_cast<std::size_t>(weekends - 1);
  // The depths of the last A - 1 excursions, summing to L at most.
  std::vector<std::vector<int>> tuples{{}};
  // Each pass lengthens the tuples by one depth and drops sums over the limit. With weekends = 3
  // and depthLimit = 2 the result is (0,0), (0,1), (0,2), (1,0), (1,1), (2,0), so two classes give
  // 12 states.
  for (std::size_t k = 0; k < window; ++k) {
    std::vector<std::vector<int>> longer;
    for (const std::vector<int>& t : tuples) {
      int sum = 0;
      for (int x : t) sum += x;
      for (int d = 0; sum + d <= depthLimit; ++d) {
        longer.push_back(t);
        longer.back().push_back(d);
      }
      if (longer.size() * static_cast<std::size_t>(classes) > kMaxStates) {
        // Returning here leaves no steps built, so the flag has to be told apart from a graph that
        // truly allows none.
        tooLarge_ = true;
        return;
      }
    }
    tuples = std::move(longer);
  }
  std::map<std::vector<int>, int> id;
  for (std::size_t i = 0; i < tuples.size(); ++i) id[tuples[i]] = static_cast<int>(i);
  const int perClass = static_cast<int>(tuples.size());
  states_ = perClass * classes;
  for (std::size_t k = 0; k < kinds_.size(); ++k) {
    const ExcursionKind& x = kinds_[k];
    // A step drops the oldest depth and appends its own. In the example above, depth 1 from class
    // 0 with (1,0) to class 1 gives (0,1): state 0 * 6 + 3 = 3 leads to 1 * 6 + 1 = 7. The sum
    // tested covers the whole old window plus the new depth, so the shortened tuple is within the
    // limit too and id.at finds it.
    for (std::size_t t = 0; t < tuples.size(); ++t) {
      int sum = x.depth;
      for (int d : tuples[t]) sum += d;
      if (sum > depthLimit) continue;
      std::vector<int> next(tuples[t].begin() + (window > 0 ? 1 : 0), tuples[t].end());
      if (window > 0) next.push_back(x.depth);
      steps_.push_back({x.from * perClass + static_cast<int>(t), x.to * perClass + id.at(next),
                        static_cast<int>(k)});
    }
  }
}

// Adds one column per step, in the order of steps_; the other methods rely on that order to match
// columns to steps.
std::vector<int> ExcursionWalk::addTo(LinearProgram& p, const std::vector<int>& kindColumn,
                                      long most) const {
  std::vector<std::vector<ProgramTerm>> ofKind(kinds_.size()),
      ofState(static_cast<std::size_t>(states_));
  std::vector<int> columns;
  for (const Step& s : steps_) {
    const int col = p.addColumn(0, most, 0);
    columns.push_back(col);
    ofKind[static_cast<std::size_t>(s.kind)].push_back({col, 1});
    ofState[static_cast<std::size_t>(s.from)].push_back({col, 1});
    ofState[static_cast<std::size_t>(s.to)].push_back({col, -1});
  }
  for (std::size_t k = 0; k < kinds_.size(); ++k) {
    std::vector<ProgramTerm> terms = std::move(ofKind[k]);
    // With a column, the kind's steps must add up to it, so a kind without any step forces its
    // column to 0. A negative entry means no column, and the row then holds the kind's steps to a
    // sum of at most 0.
    if (kindColumn[k] >= 0) terms.push_back({kindColumn[k], -1});
    p.addRow(std::move(terms), kindColumn[k] >= 0 ? 0 : LinearProgram::kNone, 0);
  }
  for (std::vector<ProgramTerm>& terms : ofState) {
    // As many steps leave a state as enter it, which lets the steps taken be closed into circuits.
    if (!terms.empty()) p.addRow(std::move(terms), 0, 0);
  }
  return columns;
}

// Labels each state touched by a taken step with the smallest state of its connected part, and the
// others with -1. Direction is ignored when joining: in a balanced walk, states connected either
// way can also reach each other along the steps.
std::vector<int> ExcursionWalk::partsOf(const std::vector<int>& stepColumn,
                                        const std::vector<long>& point) const {
  std::vector<int> parent(static_cast<std::size_t>(states_));
  for (std::size_t i = 0; i < parent.size(); ++i) parent[i] = static_cast<int>(i);
  const auto root = [&parent](int x) {
    while (parent[static_cast<std::size_t>(x)] != x) x = parent[static_cast<std::size_t>(x)];
    return x;
  };
  std::vector<bool> used(parent.size(), false);
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    if (stepColumn[i] < 0 || point[static_cast<std::size_t>(stepColumn[i])] <= 0) continue;
    used[static_cast<std::size_t>(steps_[i].from)] = used[static_cast<std::size_t>(steps_[i].to)] =
        true;
    const int a = root(steps_[i].from), b = root(steps_[i].to);
    // The smaller root stays root, so the labels don't depend on the order of the steps.
    if (a != b) parent[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
  }
  std::vector<int> part(parent.size(), -1);
  for (std::size_t s = 0; s < part.size(); ++s) {
    if (used[s]) part[s] = root(static_cast<int>(s));
  }
  return part;
}

// Each of the three branches shuts out the given point: it takes steps inside P, takes steps
// inside another part, and takes none between P and the rest.
PointCheck ExcursionWalk::splitApart(const std::vector<int>& stepColumn,
                                     const std::vector<long>& point) const {
  const std::vector<int> part = partsOf(stepColumn, point);
  int a = -1, b = -1;
  for (std::size_t s = 0; s < part.size() && b < 0; ++s) {
    if (part[s] < 0) continue;
    if (a < 0) {
      a = static_cast<int>(s);
    } else if (part[s] != part[static_cast<std::size_t>(a)]) {
      b = static_cast<int>(s);
    }
  }
  if (b < 0) throw InternalError("a split of a walk that is joined");
  // The parts: P, the one of state a, and the rest. A joined walk stays
  // out of P, or out of the rest, or steps between them; the last is
  // searched first, as the likeliest.
  PointCheck c;
  c.verdict = PointCheck::Verdict::Split;
  SearchBranch outOfP, outOfRest, across;
  std::vector<ProgramTerm> crossing;
  const int side = part[static_cast<std::size_t>(a)];
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    const int col = stepColumn[i];
    if (col < 0) continue;
    const Step& s = steps_[i];
    const bool fromIn = part[static_cast<std::size_t>(s.from)] == side,
               toIn = part[static_cast<std::size_t>(s.to)] == side;
    if (fromIn || toIn) outOfP.bounds.push_back({col, 0, 0});
    // States not in use count as the rest, so a joined walk that passes through them is still
    // covered by a branch.
    if (!fromIn || !toIn) outOfRest.bounds.push_back({col, 0, 0});
    if (fromIn != toIn) crossing.push_back({col, 1});
  }
  across.rows.push_back({std::move(crossing), 1, LinearProgram::kNone});
  c.branches = {std::move(across), std::move(outOfP), std::move(outOfRest)};
  return c;
}

// Hierholzer's circuit through the steps taken, from the smallest state.
WalkRound ExcursionWalk::roundOf(const std::vector<int>& stepColumn,
                                 const std::vector<long>& point) const {
  WalkRound round;
  const std::vector<int> part = partsOf(stepColumn, point);
  int start = -1;
  for (std::size_t s = 0; s < part.size(); ++s) {
    if (part[s] < 0) continue;
    if (start < 0) start = static_cast<int>(s);
    if (part[s] != part[static_cast<std::size_t>(start)]) return round;  // apart: None
  }
  round.outcome = WalkOutcome::Found;
  // No step taken counts as found, with an empty round.
  if (start < 0) return round;
  std::vector<std::vector<std::pair<std::size_t, long>>> out(static_cast<std::size_t>(states_));
  long total = 0;
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    if (stepColumn[i] < 0) continue;
    const long n = point[static_cast<std::size_t>(stepColumn[i])];
    if (n <= 0) continue;
    out[static_cast<std::size_t>(steps_[i].from)].push_back({i, n});
    total += n;
  }
  std::vector<std::size_t> next(out.size(), 0);
  std::vector<std::pair<int, long>> stack{{start, -1}};  // a state, the step taken into it
  std::vector<std::size_t> taken;
  while (!stack.empty()) {
    const int v = stack.back().first;
    auto& edges = out[static_cast<std::size_t>(v)];
    // The position in a state's list only moves forward, so used-up steps aren't scanned again on
    // later visits.
    std::size_t& k = next[static_cast<std::size_t>(v)];
    while (k < edges.size() && edges[k].second == 0) ++k;
    if (k == edges.size()) {
      // A step is recorded when its state has nothing left to take, so detours fall into place and
      // the list comes out backwards. For steps 0→1, 1→0, 1→2, 2→1 the walk first gets stuck back
      // at 0, then takes the detour through 2; reversed, the record reads 0→1→2→1→0.
      if (stack.back().second >= 0) taken.push_back(static_cast<std::size_t>(stack.back().second));
      stack.pop_back();
      continue;
    }
    edges[k].second -= 1;
    stack.push_back({steps_[edges[k].first].to, static_cast<long>(edges[k].first)});
  }
  if (static_cast<long>(taken.size()) != total)
    throw InternalError("a walk of excursions that is not balanced");
  for (auto it = taken.rbegin(); it != taken.rend(); ++it) round.kinds.push_back(steps_[*it].kind);
  return round;
}

// The search for a joined walk of the counts alone: each whole walk whose
// states in use fall apart is split three ways (splitApart); a joined one
// is an Eulerian circuit of its steps.
WalkRound ExcursionWalk::arrange(const std::vector<long>& count, long partLimit) const {
  WalkRound round;
  long total = 0;
  for (long c : count) total += c;
  if (total == 0) {
    round.outcome = WalkOutcome::Found;
    return round;
  }
  LinearProgram p;
  std::vector<int> fixed;
  // Equal bounds fix each kind's column at its count, leaving the search to choose only the states
  // in which the excursions are taken.
  for (long c : count) fixed.push_back(p.addColumn(c, c, 0));
  const std::vector<int> stepColumn = addTo(p, fixed, total);
  // Taken after addTo, so that the step columns are required to be whole as well.
  const std::vector<bool> whole(static_cast<std::size_t>(p.columns()), true);
  const PointChecker joined = [&](const std::vector<long>& z) {
    if (roundOf(stepColumn, z).outcome == WalkOutcome::Found) return PointCheck{};
    return splitApart(stepColumn, z);
  };
  WholeLimits limits;
  limits.parts = partLimit;
  const WholeResult r = searchWhole(
      p, whole, [](const std::vector<double>&) { return std::vector<LinearRow>{}; }, joined, limits,
      0);
  if (!r.found) {
    // Only a search that ends with None proves that no round exists; any other ending without a
    // point stays unsettled.
    round.outcome = r.outcome == WholeOutcome::None ? WalkOutcome::None : WalkOutcome::Unsettled;
    round.parts = r.parts;
    return round;
  }
  round = roundOf(stepColumn, r.point);
  // Set after roundOf, whose result replaces the whole of round.
  round.parts = r.parts;
  return round;
}

}  // namespace planning
