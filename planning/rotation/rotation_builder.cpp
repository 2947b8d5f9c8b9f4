#include "planning/rotation/rotation_builder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <compare>
#include <optional>

#include "core/fault.h"
#include "planning/rules/weekend_window.h"

namespace planning {

namespace {

// Junctions of a cell of the plan that one may be taken away without the
// cell going empty.
constexpr Count kSpareJunctions = 2;

// An alternating path of types through the plan (see reroute).
struct Turn {
  std::array<int, 2 * kBlockTypes + 1> types{};
  std::size_t length = 0;
};

// Where the next weekend-off line should go.
struct WeekendSteer {
  bool due = false;   // now
  bool soon = false;  // at the next place
};

// The rank of a candidate for the next place; the least is taken.
struct Preference {
  int order = 0;      // 0: the kind of line the gap wants now
  int readiness = 0;  // 0: leads on as the gap wants (into a weekend-off line or not)
  Count fewerLeft = 0;
  std::size_t group = 0;

  auto operator<=>(const Preference&) const = default;
};

class CycleBuilder {
 public:
  CycleBuilder(const Junctions& junctions, std::vector<LineGroup> groups, const WeekendRule& aim)
      : junctions_(junctions), groups_(std::move(groups)), aim_(aim) {
    for (const LineGroup& g : groups_) {
      total_ += g.left;
      weekends_ += g.weekend ? g.left : 0;
    }
    typed_ = typedLinesOf(groups_);
    typed_.push_back({});  // the lines placed so far, as one line
    for (const LineGroup& g : groups_) {
      presentEnds_ |= 1u << g.end;
      presentStarts_ |= 1u << g.start;
    }
    planBlocks();
  }

  std::vector<int> build() {
    std::vector<int> codes;
    codes.reserve(static_cast<std::size_t>(total_));
    if (total_ == 0) return codes;
    const std::size_t first = firstGroup();
    path().start = groups_[first].start;
    place(first, codes);
    // The first line may begin any cycle of the lines, so the rest closes.
    std::optional<JunctionPlan> plan = junctionPlanOf(junctions_, typed_);
    if (!plan) throw InternalError("the rotation's lines do not close");
    plan_ = *plan;
    spreadPlan();
    while (static_cast<long>(codes.size()) < total_)
      place(nextGroup(static_cast<long>(codes.size())), codes);
    if (!junctions_.allowed(path().end, path().start))
      throw InternalError("the rotation does not close");
    return codes;
  }

 private:
  TypedLines& path() { return typed_.back(); }

  // A weekend-off line when there is one: the cycle is read from it.
  std::size_t firstGroup() const {
    std::size_t best = groups_.size();
    for (std::size_t g = 0; g < groups_.size(); ++g) {
      if (groups_[g].left == 0) continue;
      if (best == groups_.size() || (groups_[g].weekend && !groups_[best].weekend) ||
          (groups_[g].weekend == groups_[best].weekend && groups_[g].left > groups_[best].left))
        best = g;
    }
    return best;
  }

  void place(std::size_t g, std::vector<int>& codes) {
    if (groups_[g].weekend) {
      weekendPlaced();
      weekendAt_.push_back(static_cast<long>(codes.size()));
    } else {
      othersInGap_ += 1;
      othersLeft_ -= 1;
    }
    codes.push_back(takeKind(groups_[g].kinds));
    groups_[g].left -= 1;
    typed_[g].count = groups_[g].left;
    path().end = groups_[g].end;
    path().count = 1;
  }

  // The weekend-off lines in blocks: a block is a weekend-off line, the
  // weekend-off lines clustered right after it, then a gap of other lines
  // up to the next block. A gap of other lines ends with one that may come
  // right before a weekend-off line, so there are as many blocks as there
  // can be such junctions with no line in two, and no more than either kind
  // of line. The clustered weekend-off lines and the other lines are shared
  // evenly between the blocks.
  void planBlocks() {
    std::vector<TypedLines> others, weekends;
    for (const LineGroup& g : groups_)
      (g.weekend ? weekends : others).push_back({g.start, g.end, g.left});
    othersLeft_ = total_ - weekends_;
    const long gaps = othersLeft_ == 0 ? 0 : mostJunctions(junctions_, others, weekends);
    blocksLeft_ = std::max(1L, std::min({gaps, weekends_, othersLeft_}));
    clusteredLeft_ = std::max(0L, weekends_ - blocksLeft_);
  }

  // A weekend-off line was placed: it goes on with the cluster of its
  // block, or it ends a gap and begins the next block.
  void weekendPlaced() {
    if (othersInGap_ == 0 && !weekendAt_.empty()) {
      if (clusterToGo_ > 0) clusterToGo_ -= 1;
      if (clusteredLeft_ > 0) clusteredLeft_ -= 1;
      return;
    }
    othersInGap_ = 0;
    if (blocksLeft_ > 0) blocksLeft_ -= 1;
    const long blocks = blocksLeft_ + 1;  // this one and those to come
    clusterToGo_ = (clusteredLeft_ + blocks - 1) / blocks;
    gapTarget_ = (othersLeft_ + blocks - 1) / blocks;
  }

  // The next weekend-off line: at once while the block's cluster goes on,
  // else after the gap's share of the other lines, and no later than the
  // window of the aim allows.
  WeekendSteer steerAt(long place) const {
    const long placed = static_cast<long>(weekendAt_.size());
    if (placed >= weekends_ || weekendAt_.empty()) return {};
    if (clusterToGo_ > 0 && othersInGap_ == 0) return {true, true};
    long due = weekendAt_.back() + 1 + gapTarget_;
    if (aim_.given() && placed >= aim_.weekends) {
      due =
          std::min(due, weekendAt_[static_cast<std::size_t>(placed - aim_.weekends)] + aim_.weeks);
    }
    return {place >= due, place + 1 >= due};
  }

  // The start types of the weekend-off lines still to place.
  std::uint16_t weekendStarts() const {
    std::uint16_t starts = 0;
    for (const LineGroup& w : groups_) {
      if (w.weekend && w.left > 0) starts |= static_cast<std::uint16_t>(1u << w.start);
    }
    return starts;
  }

  // The end types of the other lines still to place.
  std::uint32_t otherEnds() const {
    std::uint32_t ends = 0;
    for (const LineGroup& o : groups_) {
      if (!o.weekend && o.left > 0) ends |= 1u << o.end;
    }
    return ends;
  }

  // Whether no other line left may come before a line of the group: it
  // must follow a weekend-off line, in a cluster.
  bool needsCluster(const LineGroup& group, std::uint32_t otherEnds) const {
    for (std::uint32_t em = otherEnds; em != 0; em &= em - 1) {
      if (junctions_.allowed(std::countr_zero(em), group.start)) return false;
    }
    return true;
  }

  Preference preferenceOf(std::size_t g, const WeekendSteer& steer, std::uint16_t weekendStarts,
                          std::uint32_t otherEnds) const {
    const LineGroup& group = groups_[g];
    // In a cluster the lines that can come nowhere else first.
    if (group.weekend)
      return {steer.due ? 0 : 2, needsCluster(group, otherEnds) ? 0 : 1, -group.left, g};
    // Lines that may lead into a weekend-off line come at the end of a gap
    // and wait for it early in one.
    const bool wanted = steer.due || steer.soon;
    const bool leads =
        (junctions_.startsAfter[static_cast<std::size_t>(group.end)] & weekendStarts) != 0;
    return {steer.due ? 1 : 0, leads == wanted ? 0 : 1, -group.left, g};
  }

  // Whether the rest can still close with a line of g placed next; if so
  // the plan becomes one for the rest. When the plan has a junction from
  // the path's end into g, the path runs on through it and g: the margins
  // stay met, and while that junction and g's lines remain, the types the
  // path joined stay joined through them (else the plan is checked for
  // being one component). When it has none, one is made by exchanging two
  // junctions (end to s', e' to g's start become end to g's start, e' to
  // s'), which keeps the margins. Failing both the rest is tested afresh.
  bool placeable(std::size_t g) {
    TypedLines& p = path();
    const TypedLines before = p;
    const int end = p.end, start = groups_[g].start;
    typed_[g].count -= 1;
    p.end = groups_[g].end;
    bool fine = runOnThroughPlan(end, start, typed_[g].count);
    if (!fine) {
      std::optional<JunctionPlan> fresh = junctionPlanOf(junctions_, typed_);
      fine = fresh.has_value();
      if (fine) {
        plan_ = *fresh;
        spreadPlan();
      }
    }
    typed_[g].count += 1;
    p = before;
    return fine;
  }

  Count& planned(int end, int start) {
    return plan_[static_cast<std::size_t>(end)][static_cast<std::size_t>(start)];
  }

  // The plan less the junction end -> start, when it stays a plan of one
  // component; the plan as it was when not.
  bool takeJunction(int end, int start, Count groupLeft, bool check) {
    Count& junction = planned(end, start);
    junction -= 1;
    if ((!check && junction > 0 && groupLeft > 0) || joinsIntoOne(typed_, plan_)) return true;
    junction += 1;
    return false;
  }

  bool runOnThroughPlan(int end, int start, Count groupLeft) {
    if (planned(end, start) > 0) return takeJunction(end, start, groupLeft, false);
    const std::optional<Turn> turn = reroute(end, start);
    if (!turn) return false;
    shift(*turn, end, 1);
    if (takeJunction(end, start, groupLeft, false)) return true;
    shift(*turn, end, -1);
    return false;
  }

  // An alternating path of the plan from the start type `start` back to the
  // end type `end`: start <- e1 (a planned junction to spare, to take away: no
  // junction of the plan is taken away to none, so it stays one component),
  // e1 -> s1 (an allowed one, to add), s1 <- e2, ..., s_k <- end (planned,
  // to spare). Adding end -> start and shifting the path keeps every
  // margin. The types in order: start, e1, s1, e2, ..., s_k; none when
  // there is no such path.
  std::optional<Turn> reroute(int end, int start) const {
    std::array<int, kBlockTypes> startFrom{},
        endFrom{};  // the end a start was reached from; the start an end was
    startFrom.fill(-1);
    endFrom.fill(-1);
    std::array<int, kBlockTypes> queue{};
    std::size_t head = 0, tail = 0;
    queue[tail++] = start;
    startFrom[static_cast<std::size_t>(start)] = kBlockTypes;  // the root
    while (head < tail) {
      const int s = queue[head++];
      for (std::uint32_t em = presentEnds_; em != 0; em &= em - 1) {
        const int e = std::countr_zero(em);
        if (e == end || endFrom[static_cast<std::size_t>(e)] >= 0) continue;
        if (plan_[static_cast<std::size_t>(e)][static_cast<std::size_t>(s)] < kSpareJunctions)
          continue;
        endFrom[static_cast<std::size_t>(e)] = s;
        const std::uint32_t onward =
            junctions_.startsAfter[static_cast<std::size_t>(e)] & presentStarts_;
        for (std::uint32_t sm = onward; sm != 0; sm &= sm - 1) {
          const int next = std::countr_zero(sm);
          if (startFrom[static_cast<std::size_t>(next)] >= 0) continue;
          startFrom[static_cast<std::size_t>(next)] = e;
          if (plan_[static_cast<std::size_t>(end)][static_cast<std::size_t>(next)] >=
              kSpareJunctions)
            return turnTo(next, start, startFrom, endFrom);
          queue[tail++] = next;
        }
      }
    }
    return std::nullopt;
  }

  static Turn turnTo(int last, int start, const std::array<int, kBlockTypes>& startFrom,
                     const std::array<int, kBlockTypes>& endFrom) {
    Turn turn;
    turn.types[turn.length++] = last;
    for (int at = last; at != start;) {
      const int by = startFrom[static_cast<std::size_t>(at)];
      turn.types[turn.length++] = by;
      at = endFrom[static_cast<std::size_t>(by)];
      turn.types[turn.length++] = at;
    }
    std::reverse(turn.types.begin(), turn.types.begin() + static_cast<long>(turn.length));
    return turn;
  }

  // Gives every allowed junction between types present one in the plan
  // where a path of junctions to spare allows, so that the steps to come
  // find one to take and leave the rest joined. `end` is the path's end.
  void spreadPlan() {
    for (std::uint32_t em = presentEnds_; em != 0; em &= em - 1) {
      const int e = std::countr_zero(em);
      for (std::uint32_t sm = presentStarts_; sm != 0; sm &= sm - 1) {
        const int s = std::countr_zero(sm);
        if (!junctions_.allowed(e, s) || planned(e, s) > 0) continue;
        const std::optional<Turn> turn = reroute(e, s);
        if (turn) shift(*turn, e, 1);
      }
    }
  }

  // Shifts one junction along an alternating path from reroute (by = 1;
  // back again by -1): each e_i -> s_(i-1) less, e_i -> s_i more, end -> s_k
  // less, end -> start more.
  void shift(const Turn& turn, int end, Count by) {
    const auto& t = turn.types;
    for (std::size_t i = 1; i + 1 < turn.length; i += 2) {
      planned(t[i], t[i - 1]) -= by;
      planned(t[i], t[i + 1]) += by;
    }
    planned(end, t[turn.length - 1]) -= by;
    planned(end, t[0]) += by;
  }

  std::size_t nextGroup(long place) {
    const WeekendSteer steer = steerAt(place);
    const std::uint16_t starts = weekendStarts();
    const std::uint32_t ends = otherEnds();
    candidates_.clear();
    for (std::size_t g = 0; g < groups_.size(); ++g) {
      if (groups_[g].left > 0 && junctions_.allowed(path().end, groups_[g].start))
        candidates_.push_back(preferenceOf(g, steer, starts, ends));
    }
    // The preferred first; the rest in order only when it cannot come.
    auto best = std::min_element(candidates_.begin(), candidates_.end());
    if (best != candidates_.end() && placeable(best->group)) return best->group;
    std::sort(candidates_.begin(), candidates_.end());
    for (std::size_t i = 1; i < candidates_.size(); ++i) {
      if (placeable(candidates_[i].group)) return candidates_[i].group;
    }
    throw InternalError("the rotation found no next line");
  }

  const Junctions& junctions_;
  std::vector<LineGroup> groups_;
  WeekendRule aim_;
  std::vector<TypedLines> typed_;  // one per group, then the path
  JunctionPlan plan_{};            // junctions that close the rest: the path and the lines left
  std::vector<long> weekendAt_;    // places of the weekend-off lines so far
  std::vector<Preference> candidates_;
  long total_ = 0;
  long weekends_ = 0;
  std::uint32_t presentEnds_ = 0, presentStarts_ = 0;  // the types of the groups
  long othersLeft_ = 0;                                // other lines still to place
  long blocksLeft_ = 0;                                // blocks still to begin
  long clusteredLeft_ = 0;                             // weekend-off lines still to cluster
  long clusterToGo_ = 0;                               // of them, in the cluster of this block
  long othersInGap_ = 0;  // other lines since the last weekend-off line
  long gapTarget_ = 0;    // how many this gap takes
};

// The exhaustive search: places line by line from a weekend-off line, every
// group that may come next in turn, cut off where the window of the rule is
// already missed. Lines of a group are interchangeable (the same start and
// end, and so the same weekend), so trying groups tries every order.
class CycleSearch {
 public:
  CycleSearch(const Junctions& junctions, std::vector<LineGroup> groups, const WeekendRule& rule,
              long budget)
      : junctions_(junctions), groups_(std::move(groups)), rule_(rule), budget_(budget) {
    for (const LineGroup& g : groups_) total_ += g.left;
  }

  // Every cycle holds a line of the first weekend-off group, and read from
  // that line it is one of the orders tried.
  SearchResult run() {
    SearchResult result;
    const auto first = std::find_if(groups_.begin(), groups_.end(),
                                    [](const LineGroup& g) { return g.weekend && g.left > 0; });
    if (first == groups_.end()) return result;
    first_ = static_cast<std::size_t>(first - groups_.begin());
    take(first_, 0);
    if (extend(1)) {
      result.outcome = SearchOutcome::Found;
      for (std::size_t group : order_) result.codes.push_back(takeKind(groups_[group].kinds));
      return result;
    }
    result.outcome = outOfBudget_ ? SearchOutcome::OutOfBudget : SearchOutcome::None;
    return result;
  }

 private:
  void take(std::size_t g, long place) {
    groups_[g].left -= 1;
    order_.push_back(g);
    if (groups_[g].weekend) weekendAt_.push_back(place);
  }

  void untake(std::size_t g) {
    groups_[g].left += 1;
    order_.pop_back();
    if (groups_[g].weekend) weekendAt_.pop_back();
  }

  // Whether a line that is not weekend-off may stand at the place: not when
  // the window from the rule.weekends-th last weekend-off line ends there.
  bool otherFits(long place) const {
    const long placed = static_cast<long>(weekendAt_.size());
    if (placed < rule_.weekends) return true;
    return place < weekendAt_[static_cast<std::size_t>(placed - rule_.weekends)] + rule_.weeks;
  }

  bool extend(long place) {
    if (++steps_ > budget_) {
      outOfBudget_ = true;
      return false;
    }
    const int end = groups_[order_.back()].end;
    if (place == total_) {
      return junctions_.allowed(end, groups_[first_].start) &&
             windowsHold(weekendAt_, total_, rule_);
    }
    for (std::size_t g = 0; g < groups_.size(); ++g) {
      const LineGroup& group = groups_[g];
      if (group.left == 0 || !junctions_.allowed(end, group.start)) continue;
      if (!group.weekend && !otherFits(place)) continue;
      take(g, place);
      if (extend(place + 1)) return true;
      untake(g);
      if (outOfBudget_) return false;
    }
    return false;
  }

  const Junctions& junctions_;
  std::vector<LineGroup> groups_;
  WeekendRule rule_;
  long budget_;
  long total_ = 0;
  long steps_ = 0;
  bool outOfBudget_ = false;
  std::size_t first_ = 0;
  std::vector<std::size_t> order_;
  std::vector<long> weekendAt_;
};

}  // namespace

std::vector<TypedLines> typedLinesOf(const std::vector<LineGroup>& groups) {
  std::vector<TypedLines> typed;
  typed.reserve(groups.size() + 1);
  for (const LineGroup& g : groups) typed.push_back({g.start, g.end, g.left});
  return typed;
}

std::vector<int> buildCycle(const Junctions& junctions, std::vector<LineGroup> groups,
                            const WeekendRule& aim) {
  return CycleBuilder(junctions, std::move(groups), aim).build();
}

SearchResult searchCycle(const Junctions& junctions, std::vector<LineGroup> groups,
                         const WeekendRule& rule, long budget) {
  if (!rule.given()) throw InternalError("a search for weekends off without a weekend rule");
  return CycleSearch(junctions, std::move(groups), rule, budget).run();
}

}  // namespace planning
