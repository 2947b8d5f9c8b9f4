/*
 * Turns bytes into labour rules and either a few lines or a small week, has the planner put the
 * lines into a cycle, and checks its answer. rotationViolation decodes the input and goes to
 * checkLines or checkWeek; checkWeek hands its lines on to checkLines when there are at most
 * kMostLines of them. checkLines walks every distinct cycle of the lines and compares the
 * planner's verdicts and least work-stretch limit with what it finds. For longer rotations an
 * order called feasible is still walked, but the other orders are not tried. An empty string means
 * no broken rule.
 */
#include "tests/fuzz/rotation_check.h"

#include <algorithm>
#include <array>
#include <exception>
#include <string>
#include <vector>

#include "core/pattern_codes.h"
#include "planning/rotation/cycle_walk.h"
#include "planning/rotation/rotation.h"
#include "planning/rules/labour_rules.h"
#include "planning/week/week_planner.h"
#include "support/plan_fixture.h"

namespace fuzz {

namespace {

namespace cycle_walk = planning::cycle_walk;

using planning::LabourRules;
using planning::OrderVerdict;

// Lines given one a byte: few enough that every order of them is tried.
constexpr std::size_t kMostLines = 8;

using cycle_walk::walk;
using cycle_walk::Walked;

// Compares the extremes of one walked cycle with the limits: work stretches of 2 to 5 days fail a
// rule of 3 to 6 because of the shortest. fewestWeekends depends on the number of weeks that walk
// was given, so the caller must have passed it the weeks of the weekend rule tested here.
bool meets(const Walked& w, const LabourRules& rules) {
  const planning::BlockRules& b = rules.blocks;
  return w.shortestWork >= b.minWorkDays && w.longestWork <= b.maxWorkDays &&
         w.shortestOff >= b.minDaysOff && w.longestOff <= b.maxDaysOff &&
         (!rules.weekendsOff.given() || w.fewestWeekends >= rules.weekendsOff.weekends);
}

// Bytes past the end read as 0, so short input still gives full rules: 1 to 2 work days, at least
// 1 day off with no upper limit, no weekend rule. The least may exceed the most: byte 1 = 3 with
// byte 2 = 0 asks for at least 4 and at most 2 work days, so rules that contradict each other are
// tried as well.
LabourRules rulesOf(std::span<const std::uint8_t> b) {
  const auto at = [&](std::size_t i) { return i < b.size() ? static_cast<int>(b[i]) : 0; };
  LabourRules rules;
  rules.blocks.minWorkDays = 1 + at(1) % 4;
  rules.blocks.maxWorkDays = 2 + at(2) % 8;
  rules.blocks.minDaysOff = 1 + at(3) % 4;
  const int maxOff = at(4) % 10;
  // Remainders 0 and 1 lift the limit, 2 to 9 are the limit itself: a byte of 17 allows 7 days off
  // together, one of 20 sets no limit.
  rules.blocks.maxDaysOff = maxOff < 2 ? planning::kNoBlockLimit : maxOff;
  // One byte gives the whole weekend rule, and a multiple of 4 gives none. For 77, 77 % 4 is 1, so
  // there is a rule; 77 >> 2 is 19, which makes 1 + 19 % 6 = 2 weeks; 77 >> 5 is 2, which makes 1
  // + 2 % 2 = 1 weekend. The second remainder keeps the weekends from exceeding the weeks.
  if (at(5) % 4 != 0) {
    const int weeks = 1 + (at(5) >> 2) % 6;
    rules.weekendsOff = {1 + (at(5) >> 5) % weeks, weeks};
  }
  return rules;
}

std::string text(const std::vector<int>& codes) {
  std::string t;
  for (int c : codes) {
    if (!t.empty()) t += ' ';
    t += std::to_string(c);
  }
  return t;
}

std::string rulesText(const LabourRules& r) {
  const planning::BlockRules& b = r.blocks;
  std::string t = "work ";
  t += std::to_string(b.minWorkDays);
  t += "..";
  t += std::to_string(b.maxWorkDays);
  t += ", off ";
  t += std::to_string(b.minDaysOff);
  t += "..";
  t += std::to_string(b.maxDaysOff);
  if (r.weekendsOff.given()) {
    t += ", weekends ";
    t += std::to_string(r.weekendsOff.weekends);
    t += '/';
    t += std::to_string(r.weekendsOff.weeks);
  }
  return t;
}

// The lines of a rotation as a sorted list of pattern codes.
std::vector<int> sorted(std::vector<int> codes) {
  std::sort(codes.begin(), codes.end());
  return codes;
}

// An order called one that keeps the rules, walked; empty when it does.
std::string walkedFault(const planning::Rotation& r, const LabourRules& rules) {
  // The other verdicts claim no order that a walk could refute, so they pass here and are judged
  // by the callers.
  if (r.verdict != OrderVerdict::Feasible) return {};
  const int weeks = rules.weekendsOff.given() ? rules.weekendsOff.weeks : 0;
  if (!meets(walk(r.codes, weeks), rules)) return "an order called feasible breaks a rule";
  return {};
}

std::string_view verdictName(OrderVerdict v) {
  switch (v) {
    case OrderVerdict::Feasible:
      return "feasible";
    case OrderVerdict::ProvenNone:
      return "none, proven";
    case OrderVerdict::NoneFound:
      return "none found";
  }
  return {};
}

// Given lines: the rotation held to trying every order.
std::string checkLines(int offDays, const std::vector<int>& lines, const LabourRules& rules) {
  const auto codes = pattern_codes::all(offDays);
  std::vector<Count> counts(codes.size(), 0);
  for (int line : lines) {
    // Counts each line at the index its pattern has in codes. The lines must come from
    // pattern_codes::all for the same offDays: for a foreign one find gives the end, and the index
    // falls outside counts.
    counts[static_cast<std::size_t>(std::find(codes.begin(), codes.end(), line) - codes.begin())] +=
        1;
  }
  const planning::Rotation r = planning::rotate(offDays, counts, rules);
  // Sorting both sides leaves the order out of the comparison, so a line that was lost, added or
  // swapped shows whatever cycle was chosen.
  if (sorted(r.codes) != sorted(lines)) return "the rotation does not hold the lines given";
  if (std::string fault = walkedFault(r, rules); !fault.empty()) return fault;
  // Without lines there is no first one to fix, and order.front() below would be undefined.
  if (lines.empty()) return {};
  // Every order, the first line fixed (a cycle has no first line).
  const int weeks = rules.weekendsOff.given() ? rules.weekendsOff.weeks : 0;
  std::vector<Walked> orders;
  // next_permutation reaches every order only when it starts from the ascending one, hence the
  // sort; it passes over repeats among equal lines. Eight different lines give 7! = 5040 cycles,
  // and a single line is walked once because the loop tests at its end.
  std::vector<int> order = sorted(lines);
  std::vector<int> rest(order.begin() + 1, order.end());
  do {
    std::vector<int> cycle{order.front()};
    cycle.insert(cycle.end(), rest.begin(), rest.end());
    orders.push_back(walk(cycle, weeks));
  } while (std::next_permutation(rest.begin(), rest.end()));
  const auto exists = [&](const LabourRules& under) {
    return std::any_of(orders.begin(), orders.end(),
                       [&](const Walked& w) { return meets(w, under); });
  };
  const auto against = [&](OrderVerdict said, bool found, const std::string& what) -> std::string {
    // The truth is one of two verdicts, so NoneFound differs from both and an undecided answer is
    // reported as a broken rule.
    const OrderVerdict truth = found ? OrderVerdict::Feasible : OrderVerdict::ProvenNone;
    if (said == truth) return {};
    return what + ": said " + std::string(verdictName(said)) + ", trying every order finds " +
           std::string(verdictName(truth));
  };
  if (std::string f = against(r.verdict, exists(rules), "with every rule"); !f.empty()) return f;
  for (const planning::RuleConflict& c : r.withoutRule) {
    const std::string what = "without rule " + std::to_string(static_cast<int>(c.rule));
    if (std::string f = against(c.withoutIt, exists(planning::without(rules, c.rule)), what);
        !f.empty())
      return f;
  }
  // The least work-stretch limit at which an order keeps the other rules.
  int least = 0;
  // Goes up from 1 and stops at the first limit that some order meets. When none does, least stays
  // 0, and the planner has to say 0 as well.
  for (int limit = 1; limit <= planning::kNoBlockLimit && least == 0; ++limit) {
    if (exists(planning::withWorkStretchLimit(rules, limit))) least = limit;
  }
  if (r.smallestMaxWorkDays != least || !r.smallestMaxWorkDaysProven)
    return "the least work-stretch limit: said " + std::to_string(r.smallestMaxWorkDays) +
           (r.smallestMaxWorkDaysProven ? "" : " (not proven)") + ", trying every order finds " +
           std::to_string(least);
  return {};
}

// A week's runs: the best assignment's lines rotated, and the roster of the
// week's runs when they go round in no order.
std::string checkWeek(int workDays, const Week& week, const LabourRules& rules) {
  const Variant& v = variantOf(workDays);
  const int offDays = v.engine.offDaysPerRun;
  planning::WeekPlanner planner(v.engine);
  planning::Questions asked;
  asked.best = true;
  asked.rotation = true;
  asked.rules = &rules;
  const planning::WeekAnswer& a = planner.answer(week, asked);
  if (a.rotation == nullptr) return "no rotation";
  const planning::Rotation& r = *a.rotation;
  if (std::string fault = walkedFault(r, rules); !fault.empty()) return fault;
  const auto codes = pattern_codes::all(offDays);
  if (a.agreement.lines == planning::RotationLines::Roster) {
    // Other lines of the same runs: each day's days off as the week gives them.
    if (r.verdict != OrderVerdict::Feasible)
      return "a roster of the week's runs that breaks a rule";
    // Counts over the lines of the cycle how many are off on each day; days run from 1 to 7, the
    // array from 0 to 6. Two lines off on day 6 make off[5] equal to 2.
    std::array<Count, 7> off{};
    for (int code : r.codes) {
      for (int d = 1; d <= 7; ++d)
        off[static_cast<std::size_t>(d - 1)] += pattern_codes::holdsDay(code, d) ? 1 : 0;
    }
    if (off != offByDayOf(*a.state))
      return "a roster of the week's runs with other days off per day";
    return {};
  }
  const planning::BestAssignment* best = a.bestGiven();
  if (best == nullptr) return "no best assignment";
  std::vector<int> lines;
  // Spells the assignment out with one entry a line: a count of 3 at index i puts codes[i] in
  // three times. This relies on patternCount having the order of pattern_codes::all.
  for (std::size_t i = 0; i < codes.size(); ++i)
    lines.insert(lines.end(), static_cast<std::size_t>(best->patternCount[i]), codes[i]);
  if (sorted(r.codes) != sorted(lines))
    return "the rotation does not hold the best assignment's lines";
  if (r.verdict == OrderVerdict::NoneFound) return "the best assignment's lines left undecided";
  // Few enough lines go on to the full trial, which rotates them afresh. For more lines a verdict
  // of ProvenNone is taken as said.
  if (lines.size() <= kMostLines) return checkLines(offDays, lines, rules);
  return {};
}

}  // namespace

std::string rotationViolation(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return {};
  const int workDays = (bytes[0] & 1) != 0 ? 5 : 4;
  const int offDays = 7 - workDays;
  const LabourRules rules = rulesOf(bytes);
  // The lines or the week begin at byte 6, after the choice and the rules. Six bytes or fewer
  // leave no lines, or a week without runs.
  const std::span<const std::uint8_t> rest =
      bytes.size() > 6 ? bytes.subspan(6) : std::span<const std::uint8_t>{};
  std::string fault;
  std::string what;
  try {
    if ((bytes[0] & 2) != 0) {
      Week week{};
      // A byte of 30 gives 30 % 12 = 6 runs; days without a byte keep 0.
      for (std::size_t d = 0; d < 7 && d < rest.size(); ++d) week[d] = rest[d] % 12;
      // The description is built before the check starts, so that a thrown fault is reported with
      // its input too.
      what = "week";
      for (Count c : week) {
        what += ' ';
        what += std::to_string(c);
      }
      fault = checkWeek(workDays, week, rules);
    } else {
      const auto codes = pattern_codes::all(offDays);
      std::vector<int> lines;
      for (std::size_t i = 0; i < rest.size() && lines.size() < kMostLines; ++i)
        lines.push_back(codes[rest[i] % codes.size()]);
      what = "lines " + text(lines);
      fault = checkLines(offDays, lines, rules);
    }
  } catch (const std::exception& e) {
    fault = std::string("a fault: ") + e.what();
  }
  if (fault.empty()) return {};
  return fault + " (" + std::to_string(workDays) + "-day " + what + ", " + rulesText(rules) + ")";
}

// Goes straight to checkWeek, so the counts are not reduced to 0 to 11 as decoded ones are. The
// text it gives names neither the week nor the rules; the caller has to add them.
std::string weekRotationViolation(int workDaysPerRun, const Week& week, const LabourRules& rules) {
  try {
    return checkWeek(workDaysPerRun, week, rules);
  } catch (const std::exception& e) {
    return std::string("a fault: ") + e.what();
  }
}

}  // namespace fuzz
