#include "planning/rotation/rotation.h"

#include <algorithm>
#include <array>
#include <optional>

#include "core/fault.h"
#include "core/pattern_codes.h"
#include "planning/rotation/legacy_work_stretch_order.h"
#include "planning/rotation/roster_program.h"
#include "planning/rotation/rotation_builder.h"
#include "planning/rotation/rotation_repair.h"
#include "planning/rotation/rotation_types.h"
#include "planning/rules/block_checks.h"
#include "planning/rules/line_shape.h"
#include "planning/rules/weekend_window.h"

namespace planning {

// How a rotation is answered.
//
// With no rule that binds but the work-stretch limit, the order and its
// exact test are those of the legacy work-stretch order
// (legacy_work_stretch_order.h, its proof on hasCycle in
// legacy_work_stretch_cycle.cpp), kept for the cycles it has always given.
// Otherwise the lines are
// types of their two ends (rotation_types.h): the block rules are decided
// exactly by closesIntoCycle, and the order is built line by line keeping
// the rest able to close (rotation_builder.h). The weekend rule is then
// decided thus:
// - no weekend-off line, or fewer than weekends/weeks of the lines
//   (summing the count of every window of the cycle counts each line
//   `weeks` times): proven none;
// - too few places for the other lines (windowsHoldOthers): proven none;
// - the order built meets it, or one mended from it by the local search
//   of rotation_repair.h: feasible;
// - a week of at most kSearchLines lines: the exhaustive search decides,
//   unless it runs out of steps;
// - otherwise the integer program of roster_program.h decides (exact),
//   unless it runs out of relaxations: then none found, the built order
//   (within the block rules) as the best found.
// Every order given is walked day by day before it is given, and one that
// is called feasible and breaks a rule is an internal error.

namespace {

// Weeks of up to this many lines are searched through for an order that
// meets the weekend rule when the built one does not.
constexpr long kSearchLines = 16;
// The steps the search may take: the orders of nine lines of any kinds
// from a fixed first line are fewer than 8! * e (110,000) partial orders,
// and those of sixteen lines of a few kinds mostly fit too.
constexpr long kSearchSteps = 1L << 19;

// The week's lines: the patterns present, their shapes, and the groups of
// one start and one end type.
struct WeekLines {
  int offDaysPerRun = 0;
  std::span<const Count> lineCount;
  std::vector<int> codes;
  std::vector<Count> counts;
  std::vector<LineShape> shapes;
  std::vector<LineGroup> groups;
  long total = 0;
  long weekends = 0;
};

WeekLines weekLinesOf(int offDaysPerRun, std::span<const Count> lineCount) {
  WeekLines w;
  w.offDaysPerRun = offDaysPerRun;
  w.lineCount = lineCount;
  const std::span<const int> codes = pattern_codes::all(offDaysPerRun);
  for (std::size_t i = 0; i < codes.size() && i < lineCount.size(); ++i) {
    if (lineCount[i] <= 0) continue;
    const LineShape shape = lineShapeOf(codes[i]);
    w.codes.push_back(codes[i]);
    w.counts.push_back(lineCount[i]);
    w.shapes.push_back(shape);
    w.total += lineCount[i];
    w.weekends += shape.weekendOff() ? lineCount[i] : 0;
    const int start = blockTypeOf(shape.first), end = blockTypeOf(shape.last);
    auto group = std::find_if(w.groups.begin(), w.groups.end(),
                              [&](const LineGroup& g) { return g.start == start && g.end == end; });
    if (group == w.groups.end())
      group = w.groups.insert(w.groups.end(), LineGroup{start, end, shape.weekendOff(), 0, {}});
    group->left += lineCount[i];
    group->kinds.push_back({codes[i], lineCount[i]});
  }
  return w;
}

// No rule but the work-stretch limit can bind: no block of days off of the
// variant is under two days or over the most that two lines make. The legacy
// order answers such rules, the type model every other.
bool onlyWorkStretchBinds(const LabourRules& rules, int offDaysPerRun) {
  const BlockRules& b = rules.blocks;
  return b.minWorkDays <= 1 && b.minDaysOff <= 1 && b.maxDaysOff >= 2 * offDaysPerRun &&
         !rules.weekendsOff.given();
}

bool innerBlocksMeet(const WeekLines& w, const BlockRules& blocks) {
  return std::all_of(w.shapes.begin(), w.shapes.end(),
                     [&](const LineShape& s) { return innerBlocksMeetRules(s, blocks); });
}

// Whether an order keeps every block rule: the lines' own blocks and the
// junctions (exact, see rotation_types.h).
bool blocksFeasible(const WeekLines& w, const BlockRules& blocks) {
  return innerBlocksMeet(w, blocks) && closesIntoCycle(junctionsOf(blocks), typedLinesOf(w.groups));
}

// The weekend-off lines spread as evenly as their number allows: the aim
// of an order under no weekend rule.
WeekendRule spreadAim(const WeekLines& w) {
  if (w.weekends == 0) return {};
  return {1, static_cast<int>(std::min<long>((w.total + w.weekends - 1) / w.weekends, 1L << 30))};
}

std::vector<long> weekendPlaces(const std::vector<int>& codes) {
  std::vector<long> at;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (pattern_codes::weekendOff(codes[i])) at.push_back(static_cast<long>(i));
  }
  return at;
}

// Whether the other lines (not weekend-off) fit between the weekend-off
// lines as the window needs; when not, no order meets the rule. Read the
// cycle as w gaps, each from a weekend-off line up to the next: a gap that
// holds other lines ends with one right before a weekend-off line, a
// junction of its own, so at most P gaps do, P the most such junctions with
// no line in two. The rule puts every `weekends` consecutive gaps (counted
// round as often as needed) within `weeks` lines, and so at most
// weeks - weekends other lines in them. Each gap is in `weekends` of the w
// such runs of gaps; a run without a gap that holds other lines holds none,
// so the other lines O, counted weekends times over the runs, fit only when
// weekends * O <= min(w, weekends * P) * (weeks - weekends).
bool windowsHoldOthers(const WeekLines& w, const Junctions& junctions, const WeekendRule& rule) {
  std::vector<TypedLines> others, weekends;
  for (const LineGroup& g : w.groups)
    (g.weekend ? weekends : others).push_back({g.start, g.end, g.left});
  const long otherLines = w.total - w.weekends;
  if (otherLines == 0) return true;
  const long places = mostJunctions(junctions, others, weekends);
  const long runs = std::min(w.weekends, static_cast<long>(rule.weekends) * places);
  return static_cast<long>(rule.weekends) * otherLines <= runs * (rule.weeks - rule.weekends);
}

// The verdict on one set of rules, and an order: when feasible, one that
// meets them; otherwise one that meets the block rules when such exists
// (empty when not, or when no order is wanted and the verdict needs none).
struct Attempt {
  OrderVerdict verdict = OrderVerdict::ProvenNone;
  std::vector<int> codes;
};

Attempt attemptUnder(const WeekLines& w, const LabourRules& rules, bool wantOrder) {
  if (!blocksFeasible(w, rules.blocks)) return {OrderVerdict::ProvenNone, {}};
  const Junctions junctions = junctionsOf(rules.blocks);
  const WeekendRule& weekend = rules.weekendsOff;
  if (!weekend.given()) {
    return {OrderVerdict::Feasible,
            wantOrder ? buildCycle(junctions, w.groups, spreadAim(w)) : std::vector<int>{}};
  }
  if (w.weekends == 0 ||
      static_cast<long>(weekend.weekends) * w.total >
          static_cast<long>(weekend.weeks) * w.weekends ||
      !windowsHoldOthers(w, junctions, weekend)) {
    return {OrderVerdict::ProvenNone,
            wantOrder ? buildCycle(junctions, w.groups, spreadAim(w)) : std::vector<int>{}};
  }
  std::vector<int> built = buildCycle(junctions, w.groups, weekend);
  if (windowsHold(weekendPlaces(built), w.total, weekend))
    return {OrderVerdict::Feasible, std::move(built)};
  if (std::optional<std::vector<int>> mended = repairOrder(built, rules))
    return {OrderVerdict::Feasible, std::move(*mended)};
  if (w.total <= kSearchLines) {
    SearchResult searched = searchCycle(junctions, w.groups, weekend, kSearchSteps);
    if (searched.outcome == SearchOutcome::Found)
      return {OrderVerdict::Feasible, std::move(searched.codes)};
    if (searched.outcome == SearchOutcome::None)
      return {OrderVerdict::ProvenNone, std::move(built)};
  }
  Roster exact = orderOfLines(w.offDaysPerRun, {w.lineCount.begin(), w.lineCount.end()}, rules);
  if (exact.outcome == RosterOutcome::Found)
    return {OrderVerdict::Feasible, std::move(exact.codes)};
  if (exact.outcome == RosterOutcome::None) return {OrderVerdict::ProvenNone, std::move(built)};
  return {OrderVerdict::NoneFound, std::move(built)};
}

struct SmallestLimit {
  int limit = 0;
  bool proven = true;
};

// The smallest work-stretch limit at which an order meets the other rules:
// the limits are tried upwards (an order within one limit is within every
// larger one), up to the one asked for when that is feasible.
SmallestLimit smallestLimitOf(const WeekLines& w, const LabourRules& rules, const Attempt& asked) {
  SmallestLimit smallest;
  const bool feasible = asked.verdict == OrderVerdict::Feasible;
  const int upTo = feasible ? rules.blocks.maxWorkDays : kNoBlockLimit;
  for (int limit = 1; limit <= upTo; ++limit) {
    const OrderVerdict verdict =
        limit == rules.blocks.maxWorkDays
            ? asked.verdict
            : attemptUnder(w, withWorkStretchLimit(rules, limit), false).verdict;
    if (verdict == OrderVerdict::Feasible) {
      smallest.limit = limit;
      return smallest;
    }
    if (verdict == OrderVerdict::NoneFound) smallest.proven = false;
  }
  return smallest;
}

// The smallest limit at which the block rules alone allow an order; 0 for
// none.
int smallestBlockLimitOf(const WeekLines& w, BlockRules blocks) {
  for (int limit = 1; limit <= kNoBlockLimit; ++limit) {
    blocks.maxWorkDays = limit;
    if (blocksFeasible(w, blocks)) return limit;
  }
  return 0;
}

// The order given when none meets every rule (see rotation.h).
std::vector<int> bestOrderOf(const WeekLines& w, const LabourRules& rules, Attempt& asked,
                             const SmallestLimit& smallest) {
  if (!asked.codes.empty()) return std::move(asked.codes);
  if (smallest.limit > 0) {
    Attempt at = attemptUnder(w, withWorkStretchLimit(rules, smallest.limit), true);
    if (!at.codes.empty()) return std::move(at.codes);
  }
  for (LabourRule rule :
       {LabourRule::MinDaysOff, LabourRule::MaxDaysOff, LabourRule::MinWorkDays}) {
    const LabourRules relaxed = without(rules, rule);
    const int limit = smallestBlockLimitOf(w, relaxed.blocks);
    if (limit == 0) continue;
    Attempt at = attemptUnder(
        w, withWorkStretchLimit(relaxed, std::max(limit, rules.blocks.maxWorkDays)), true);
    if (!at.codes.empty()) return std::move(at.codes);
  }
  return legacyWorkStretchOrder(w.offDaysPerRun, w.lineCount, rules.blocks.maxWorkDays).codes;
}

void answerWorkStretchOnly(Rotation& r, const WeekLines& w, const LabourRules& rules) {
  const int limit = rules.blocks.maxWorkDays;
  LegacyWorkStretchOrder order = legacyWorkStretchOrder(w.offDaysPerRun, w.lineCount, limit);
  r.codes = std::move(order.codes);
  r.smallestMaxWorkDays = order.smallestMaxWorkDays;
  r.verdict =
      order.smallestMaxWorkDays <= limit ? OrderVerdict::Feasible : OrderVerdict::ProvenNone;
  // The other rules bind nothing: without them the verdict stands.
  for (LabourRule rule : rulesThatBind(rules)) {
    r.withoutRule.push_back(
        {rule, rule == LabourRule::MaxWorkDays ? OrderVerdict::Feasible : r.verdict});
  }
}

// `known`, when given, is an order of the lines known to keep every rule.
void answerUnderRules(Rotation& r, const WeekLines& w, const LabourRules& rules,
                      std::vector<int>* known) {
  Attempt asked = known != nullptr ? Attempt{OrderVerdict::Feasible, std::move(*known)}
                                   : attemptUnder(w, rules, true);
  r.verdict = asked.verdict;
  const SmallestLimit smallest = smallestLimitOf(w, rules, asked);
  r.smallestMaxWorkDays = smallest.limit;
  r.smallestMaxWorkDaysProven = smallest.proven;
  for (LabourRule rule : rulesThatBind(rules)) {
    const OrderVerdict withoutIt = r.verdict == OrderVerdict::Feasible
                                       ? OrderVerdict::Feasible
                                       : attemptUnder(w, without(rules, rule), false).verdict;
    r.withoutRule.push_back({rule, withoutIt});
  }
  r.codes = r.verdict == OrderVerdict::Feasible ? std::move(asked.codes)
                                                : bestOrderOf(w, rules, asked, smallest);
}

// The figures of the order given, walked, and the check that it holds the
// week's lines and, when called feasible, meets every rule.
void describe(Rotation& r, const WeekLines& w, const LabourRules& rules) {
  std::vector<int> given, held = r.codes;
  for (std::size_t i = 0; i < w.codes.size(); ++i)
    given.insert(given.end(), static_cast<std::size_t>(w.counts[i]), w.codes[i]);
  std::sort(held.begin(), held.end());
  if (held != given) throw InternalError("the rotation does not hold the week's lines");
  r.figures = walkCycle(r.codes, rules.weekendsOff.given() ? rules.weekendsOff.weeks : 0);
  r.shortfall = shortfallOf(r.figures, rules);
  if (r.feasible() && !meetsRules(r.figures, rules))
    throw InternalError("the rotation breaks a rule it was found to meet");
  for (std::size_t i = 0; i < r.codes.size(); ++i) {
    if (pattern_codes::weekendOff(r.codes[i])) r.weekendLines.push_back(static_cast<int>(i) + 1);
  }
  const std::vector<int>& at = r.weekendLines;
  if (!at.empty()) {
    r.largestWeekendGap = static_cast<int>(r.codes.size()) - at.back() + at.front();
    for (std::size_t i = 1; i < at.size(); ++i) {
      r.largestWeekendGap = std::max(r.largestWeekendGap, at[i] - at[i - 1]);
    }
  }
}

Rotation rotationOf(int offDaysPerRun, std::span<const Count> lineCount, const LabourRules& rules,
                    std::vector<int>* known) {
  checkRules(rules);
  Rotation r;
  const WeekLines w = weekLinesOf(offDaysPerRun, lineCount);
  if (w.total == 0) {
    for (LabourRule rule : rulesThatBind(rules))
      r.withoutRule.push_back({rule, OrderVerdict::Feasible});
    return r;
  }
  r.faultyLines = faultyLinesOf(w.codes, w.counts, rules.blocks);
  if (known == nullptr && onlyWorkStretchBinds(rules, offDaysPerRun)) {
    answerWorkStretchOnly(r, w, rules);
  } else {
    answerUnderRules(r, w, rules, known);
  }
  describe(r, w, rules);
  return r;
}

}  // namespace

Rotation rotate(int offDaysPerRun, std::span<const Count> lineCount, const LabourRules& rules) {
  return rotationOf(offDaysPerRun, lineCount, rules, nullptr);
}

Rotation rotateInOrder(int offDaysPerRun, std::span<const Count> lineCount,
                       const LabourRules& rules, std::vector<int> order) {
  return rotationOf(offDaysPerRun, lineCount, rules, &order);
}

}  // namespace planning
