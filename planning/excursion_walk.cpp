/*
 * Puts excursions into one closed round in which the depths of any `weekends` in a row sum to at
 * most the limit. The constructor turns that rule into a graph: a state is a class with the recent
 * depths and a step is one excursion, so a walk along steps keeps the limit by itself. addTo
 * writes flow through this graph into a caller's program as balance rows, which alone do not force
 * a connected walk. arrange takes fixed counts, searches for a balanced flow that is also
 * connected, and reads the order of kinds from it.
 */
#include "planning/excursion_walk.h"

#include <map>

#include "core/fault.h"
#include "planning/branch_and_bound.h"

namespace {

// The most states worked out: beyond it a question is left unsettled.
constexpr std::size_t kMaxStates = 1500;

}  // namespace

ExcursionWalk::ExcursionWalk(int classes, int weekends, int depthLimit, std::vector<ExcursionKind> kinds)
    : kinds_(std::move(kinds)) {
  // With weekends at 1 the window is empty: one empty tuple remains and a state is just a class.
  const std::size_t window = static_cast<std::size_t>(weekends - 1);
  // The depths of the last A - 1 excursions, summing to L at most.
  std::vector<std::vector<int>> tuples{{}};
  for (std::size_t k = 0; k < window; ++k) {
    std::vector<std::vector<int>> longer;
    for (const std::vector<int>& t : tuples) {
      int sum = 0;
      for (int x : t) sum += x;
      for (int d = 0; sum + d <= depthLimit; ++d) {
        longer.push_back(t);
        longer.back().push_back(d);
      }
      // Depth 0 fits after every tuple, so the list never shrinks from one length to the next, and
      // passing the cap here settles that the full list would too. The return comes before states_
      // and steps_ are filled.
      if (longer.size() * static_cast<std::size_t>(classes) > kMaxStates) {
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
    for (std::size_t t = 0; t < tuples.size(); ++t) {
      int sum = x.depth;
      for (int d : tuples[t]) sum += d;
      if (sum > depthLimit) continue;
      std::vector<int> next(tuples[t].begin() + (window > 0 ? 1 : 0), tuples[t].end());
      if (window > 0) next.push_back(x.depth);
      // With weekends 3 and limit 2 the tuples are (0,0), (0,1), (0,2), (1,0), (1,1), (2,0), so
      // perClass is 6. A kind of depth 1 from class 0 to class 1 takes (0,1), number 1, to (1,1),
      // number 4: a step from state 1 to state 6 + 4 = 10.
      steps_.push_back({x.from * perClass + static_cast<int>(t), x.to * perClass + id.at(next), static_cast<int>(k)});
    }
  }
}

void ExcursionWalk::addTo(LinearProgram& p, const std::vector<int>& kindColumn, long most) const {
  std::vector<std::vector<ProgramTerm>> ofKind(kinds_.size()), ofState(static_cast<std::size_t>(states_));
  for (const Step& s : steps_) {
    const int col = p.addColumn(0, most, 0);
    ofKind[static_cast<std::size_t>(s.kind)].push_back({col, 1});
    ofState[static_cast<std::size_t>(s.from)].push_back({col, 1});
    ofState[static_cast<std::size_t>(s.to)].push_back({col, -1});
  }
  for (std::size_t k = 0; k < kinds_.size(); ++k) {
    std::vector<ProgramTerm> terms = std::move(ofKind[k]);
    // A kind that fits no tuple has only this term in its row, which holds its column at zero.
    terms.push_back({kindColumn[k], -1});
    p.addRow(std::move(terms), 0, 0);
  }
  for (std::vector<ProgramTerm>& terms : ofState) {
    if (!terms.empty()) p.addRow(std::move(terms), 0, 0);
  }
}

// The search for a joined walk: each whole walk whose states in use fall
// apart is split three ways (a state of one part unused, one of another
// unused, or a step between the parts); a joined one is an Eulerian
// circuit of its steps.
WalkRound ExcursionWalk::arrange(const std::vector<long>& count, long partLimit) const {
  WalkRound round;
  long total = 0;
  for (long c : count) total += c;
  if (total == 0) {
    round.outcome = WalkOutcome::Found;
    return round;
  }
  LinearProgram p;
  std::vector<std::vector<ProgramTerm>> ofKind(kinds_.size()), ofState(static_cast<std::size_t>(states_));
  std::vector<int> column(steps_.size(), -1);
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    const Step& s = steps_[i];
    // Kinds with no count get no column; the -1 left in their place keeps their steps out of the
    // later loops.
    if (count[static_cast<std::size_t>(s.kind)] <= 0) continue;
    column[i] = p.addColumn(0, count[static_cast<std::size_t>(s.kind)], 0);
    ofKind[static_cast<std::size_t>(s.kind)].push_back({column[i], 1});
    ofState[static_cast<std::size_t>(s.from)].push_back({column[i], 1});
    ofState[static_cast<std::size_t>(s.to)].push_back({column[i], -1});
  }
  for (std::size_t k = 0; k < kinds_.size(); ++k) {
    if (count[k] <= 0) continue;
    p.addRow(std::move(ofKind[k]), count[k], count[k]);
  }
  for (std::vector<ProgramTerm>& terms : ofState) {
    if (!terms.empty()) p.addRow(std::move(terms), 0, 0);
  }
  const std::vector<bool> whole(static_cast<std::size_t>(p.columns()), true);
  const auto root = [](std::vector<int>& parent, int x) {
    while (parent[static_cast<std::size_t>(x)] != x) x = parent[static_cast<std::size_t>(x)];
    return x;
  };
  const PointChecker joined = [&](const std::vector<long>& z) {
    std::vector<int> parent(static_cast<std::size_t>(states_));
    for (std::size_t i = 0; i < parent.size(); ++i) parent[i] = static_cast<int>(i);
    std::vector<bool> used(parent.size(), false);
    for (std::size_t i = 0; i < steps_.size(); ++i) {
      if (column[i] < 0 || z[static_cast<std::size_t>(column[i])] <= 0) continue;
      used[static_cast<std::size_t>(steps_[i].from)] = used[static_cast<std::size_t>(steps_[i].to)] = true;
      parent[static_cast<std::size_t>(root(parent, steps_[i].from))] = root(parent, steps_[i].to);
    }
    int a = -1, b = -1;
    for (std::size_t s = 0; s < used.size() && b < 0; ++s) {
      if (!used[s]) continue;
      if (a < 0) {
        a = static_cast<int>(s);
      } else if (root(parent, static_cast<int>(s)) != root(parent, a)) {
        b = static_cast<int>(s);
      }
    }
    PointCheck c;
    if (b < 0) return c;
    c.verdict = PointCheck::Verdict::Split;
    // A joined walk that uses both a and b must cross the edge of a's part somewhere, so across
    // keeps it; any other is kept by noA or noB. The present point fits none of the three, as it
    // uses both states and no crossing step, so the split loses no joined walk and still rules
    // this point out.
    SearchBranch noA, noB, across;
    std::vector<ProgramTerm> crossing;
    for (std::size_t i = 0; i < steps_.size(); ++i) {
      if (column[i] < 0) continue;
      const Step& s = steps_[i];
      if (s.from == a || s.to == a) noA.bounds.push_back({column[i], 0, 0});
      if (s.from == b || s.to == b) noB.bounds.push_back({column[i], 0, 0});
      if ((root(parent, s.from) == root(parent, a)) != (root(parent, s.to) == root(parent, a))) crossing.push_back({column[i], 1});
    }
    across.rows.push_back({std::move(crossing), 1, LinearProgram::kNone});
    c.branches = {std::move(noA), std::move(noB), std::move(across)};
    return c;
  };
  WholeLimits limits;
  limits.parts = partLimit;
  const WholeResult r = searchWhole(p, whole, [](const std::vector<double>&) { return std::vector<LinearRow>{}; },
                                    joined, limits, 0);
  round.parts = r.parts;
  if (!r.found) {
    round.outcome = r.outcome == WholeOutcome::None ? WalkOutcome::None : WalkOutcome::Unsettled;
    return round;
  }
  // Hierholzer's circuit through the steps taken, from the smallest state.
  std::vector<std::vector<std::pair<std::size_t, long>>> out(static_cast<std::size_t>(states_));
  int start = -1;
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    if (column[i] < 0) continue;
    const long n = r.point[static_cast<std::size_t>(column[i])];
    if (n <= 0) continue;
    out[static_cast<std::size_t>(steps_[i].from)].push_back({i, n});
    if (start < 0 || steps_[i].from < start) start = steps_[i].from;
  }
  std::vector<std::size_t> next(out.size(), 0);
  std::vector<std::pair<int, long>> stack{{start, -1}};  // a state, the step taken into it
  std::vector<std::size_t> taken;
  // A step is recorded only when the state it leads to has no steps left, so detours fall into
  // place and taken comes out backwards. With steps 0->1, 1->0, 1->2, 2->1 tried in that order,
  // the walk gets stuck at 0 and records 1->0, then makes the detour and records 2->1, 1->2, 0->1;
  // reversed, that is 0, 1, 2, 1, 0.
  while (!stack.empty()) {
    const int v = stack.back().first;
    auto& edges = out[static_cast<std::size_t>(v)];
    std::size_t& k = next[static_cast<std::size_t>(v)];
    while (k < edges.size() && edges[k].second == 0) ++k;
    if (k == edges.size()) {
      if (stack.back().second >= 0) taken.push_back(static_cast<std::size_t>(stack.back().second));
      stack.pop_back();
      continue;
    }
    edges[k].second -= 1;
    stack.push_back({steps_[edges[k].first].to, static_cast<long>(edges[k].first)});
  }
  // The circuit reaches only the part that holds start, so a shortfall means steps were left in
  // another part.
  if (static_cast<long>(taken.size()) != total) throw InternalError("a walk of excursions that is not joined");
  for (auto it = taken.rbegin(); it != taken.rend(); ++it) round.kinds.push_back(steps_[*it].kind);
  round.outcome = WalkOutcome::Found;
  return round;
}
