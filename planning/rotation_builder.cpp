#include "planning/rotation_builder.h"

#include <algorithm>
#include <compare>

#include "core/fault.h"

namespace {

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
  }

  std::vector<int> build() {
    std::vector<int> codes;
    codes.reserve(static_cast<std::size_t>(total_));
    if (total_ == 0) return codes;
    const std::size_t first = firstGroup();
    path().start = groups_[first].start;
    place(first, codes);
    while (static_cast<long>(codes.size()) < total_) place(nextGroup(static_cast<long>(codes.size())), codes);
    if (!junctions_.allowed(path().end, path().start)) throw InternalError("the rotation does not close");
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
    if (groups_[g].weekend) weekendAt_.push_back(static_cast<long>(codes.size()));
    codes.push_back(takeKind(groups_[g].kinds));
    groups_[g].left -= 1;
    typed_[g].count = groups_[g].left;
    path().end = groups_[g].end;
    path().count = 1;
  }

  // The next weekend-off line goes where the rest of the cycle, shared
  // evenly between it and the weekend-off lines still to come, puts it, and
  // no later than the window of the aim allows.
  WeekendSteer steerAt(long place) const {
    const long placed = static_cast<long>(weekendAt_.size());
    const long left = weekends_ - placed;
    if (left <= 0 || weekendAt_.empty()) return {};
    const long last = weekendAt_.back();
    long due = last + std::max(1L, (total_ - last) / (left + 1));
    if (aim_.given() && placed >= aim_.weekends) {
      due = std::min(due, weekendAt_[static_cast<std::size_t>(placed - aim_.weekends)] + aim_.weeks);
    }
    return {place >= due, place + 1 >= due};
  }

  // Whether some weekend-off line still to place may follow the group.
  bool leadsToWeekend(std::size_t g) const {
    for (const LineGroup& w : groups_) {
      if (w.weekend && w.left > 0 && junctions_.allowed(groups_[g].end, w.start)) return true;
    }
    return false;
  }

  Preference preferenceOf(std::size_t g, const WeekendSteer& steer) const {
    const LineGroup& group = groups_[g];
    if (group.weekend) return {steer.due ? 0 : 2, 0, -group.left, g};
    // Lines that may lead into a weekend-off line come at the end of a gap
    // and wait for it early in one.
    const bool wanted = steer.due || steer.soon;
    const int readiness = leadsToWeekend(g) == wanted ? 0 : 1;
    return {steer.due ? 1 : 0, readiness, -group.left, g};
  }

  // Whether the lines left can still close into a cycle with g placed next.
  bool leavesCycle(std::size_t g) {
    TypedLines& p = path();
    const TypedLines before = p;
    typed_[g].count -= 1;
    p.end = groups_[g].end;
    const bool fine = closesIntoCycle(junctions_, typed_);
    typed_[g].count += 1;
    p = before;
    return fine;
  }

  std::size_t nextGroup(long place) {
    const WeekendSteer steer = steerAt(place);
    candidates_.clear();
    for (std::size_t g = 0; g < groups_.size(); ++g) {
      if (groups_[g].left > 0 && junctions_.allowed(path().end, groups_[g].start))
        candidates_.push_back(preferenceOf(g, steer));
    }
    std::sort(candidates_.begin(), candidates_.end());
    for (const Preference& c : candidates_) {
      if (leavesCycle(c.group)) return c.group;
    }
    throw InternalError("the rotation found no next line");
  }

  const Junctions& junctions_;
  std::vector<LineGroup> groups_;
  WeekendRule aim_;
  std::vector<TypedLines> typed_;  // one per group, then the path
  std::vector<long> weekendAt_;    // places of the weekend-off lines so far
  std::vector<Preference> candidates_;
  long total_ = 0;
  long weekends_ = 0;
};

// The exhaustive search: places line by line from a weekend-off line, every
// group that may come next in turn, cut off where the window of the rule is
// already missed.
class CycleSearch {
 public:
  CycleSearch(const Junctions& junctions, std::vector<LineGroup> groups, const WeekendRule& rule,
              long budget)
      : junctions_(junctions), groups_(std::move(groups)), rule_(rule), budget_(budget) {
    for (const LineGroup& g : groups_) total_ += g.left;
  }

  SearchResult run() {
    SearchResult result;
    for (std::size_t g = 0; g < groups_.size(); ++g) {
      if (!groups_[g].weekend || groups_[g].left == 0) continue;
      first_ = g;
      take(g, 0);
      const bool found = extend(1);
      if (found) {
        result.outcome = SearchOutcome::Found;
        for (std::size_t group : order_) result.codes.push_back(takeKind(groups_[group].kinds));
        return result;
      }
      untake(g);
      if (outOfBudget_) break;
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
      return junctions_.allowed(end, groups_[first_].start) && windowsHold(weekendAt_, total_, rule_);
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

bool windowsHold(const std::vector<long>& at, long lines, const WeekendRule& rule) {
  if (!rule.given()) return true;
  const long w = static_cast<long>(at.size());
  if (w == 0) return false;
  // The window from just after a weekend-off line is the tightest: every
  // window holds rule.weekends of them exactly when the one that many
  // weekend-off lines on stands within rule.weeks places.
  for (long i = 0; i < w; ++i) {
    const long j = i + rule.weekends;
    const long reached = at[static_cast<std::size_t>(j % w)] + (j / w) * lines;
    if (reached - at[static_cast<std::size_t>(i)] > rule.weeks) return false;
  }
  return true;
}
