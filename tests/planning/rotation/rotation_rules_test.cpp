// The rotation under labour rules held to trying every order: the verdicts,
// the verdicts without each rule, the smallest work-stretch limit, the
// lines that break a rule by their own days, and every order given walked
// day by day.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/pattern_codes.h"
#include "planning/rotation/cycle_walk.h"
#include "planning/rotation/legacy_work_stretch_order.h"
#include "planning/rotation/roster_oracle.h"
#include "planning/rotation/rotation.h"
#include "planning/rotation/rotation_cycle_oracle.h"
#include "planning/week/week_calculator.h"
#include "planning/week/week_planner.h"
#include "support/plan_fixture.h"

namespace planning {

namespace {

using namespace cycle_walk;

// What trying every order finds.
struct Oracle {
  bool exists = false;
  std::map<LabourRule, bool> existsWithout;
  int smallestMaxWork = 0;  // over the orders meeting every other rule; 0 for none
};

Oracle tryEveryOrder(std::vector<int> lines, const Rules& r) {
  Oracle o;
  for (LabourRule rule : {LabourRule::MinWorkDays, LabourRule::MaxWorkDays, LabourRule::MinDaysOff,
                          LabourRule::MaxDaysOff, LabourRule::WeekendsOff})
    o.existsWithout[rule] = false;
  if (lines.empty()) return o;
  std::sort(lines.begin(), lines.end());
  int smallest = 100;
  do {
    const Walked w = walk(lines, r.weeks);
    const Meets m = meets(w, r);
    o.exists = o.exists || all(m);
    o.existsWithout[LabourRule::MinWorkDays] |= m.maxWork && m.minOff && m.maxOff && m.weekends;
    o.existsWithout[LabourRule::MaxWorkDays] |= m.minWork && m.minOff && m.maxOff && m.weekends;
    o.existsWithout[LabourRule::MinDaysOff] |= m.minWork && m.maxWork && m.maxOff && m.weekends;
    o.existsWithout[LabourRule::MaxDaysOff] |= m.minWork && m.maxWork && m.minOff && m.weekends;
    o.existsWithout[LabourRule::WeekendsOff] |= m.minWork && m.maxWork && m.minOff && m.maxOff;
    if (m.minWork && m.minOff && m.maxOff && m.weekends)
      smallest = std::min(smallest, w.longestWork);
  } while (std::next_permutation(lines.begin() + 1, lines.end()));
  o.smallestMaxWork = smallest == 100 ? 0 : smallest;
  return o;
}

// The faults of the lines, worked out from their days.
std::multimap<int, LineFault> faultsOf(const std::vector<int>& lines, const Rules& r) {
  std::multimap<int, LineFault> faults;
  std::map<int, int> count;
  for (int code : lines) count[code] += 1;
  for (const auto& [code, n] : count) {
    const auto work = workDays(code);
    int first = 0, last = 6;
    while (work[static_cast<std::size_t>(first)] == work[0]) ++first;
    while (work[static_cast<std::size_t>(last)] == work[6]) --last;
    // Blocks from day `first` up to day `last` lie inside the line.
    bool workLong = false, workShort = false, offLong = false, offShort = false;
    for (int d = first; d <= last;) {
      int e = d;
      while (e + 1 <= last &&
             work[static_cast<std::size_t>(e + 1)] == work[static_cast<std::size_t>(d)])
        ++e;
      const int length = e - d + 1;
      if (work[static_cast<std::size_t>(d)]) {
        workLong |= length > r.maxWork;
        workShort |= length < r.minWork;
      } else {
        offLong |= length > r.maxOff;
        offShort |= length < r.minOff;
      }
      d = e + 1;
    }
    if (workLong) faults.emplace(code, LineFault::InnerWorkTooLong);
    if (workShort) faults.emplace(code, LineFault::InnerWorkTooShort);
    if (offLong) faults.emplace(code, LineFault::InnerOffTooLong);
    if (offShort) faults.emplace(code, LineFault::InnerOffTooShort);
    bool before = false, after = false;
    for (const auto& [other, m] : count) {
      const int others = m - (other == code && lines.size() > 1 ? 1 : 0);
      if (others <= 0) continue;
      before |= mayFollow(other, code, r);
      after |= mayFollow(code, other, r);
    }
    if (!before) faults.emplace(code, LineFault::StartJoinsNoLine);
    if (!after) faults.emplace(code, LineFault::EndJoinsNoLine);
  }
  return faults;
}

std::vector<int> linesOf(int offDays, const std::vector<Count>& counts) {
  const auto codes = pattern_codes::all(offDays);
  std::vector<int> lines;
  for (std::size_t i = 0; i < codes.size(); ++i)
    lines.insert(lines.end(), static_cast<std::size_t>(counts[i]), codes[i]);
  return lines;
}

bool asked(LabourRule rule, const Rules& r) {
  switch (rule) {
    case LabourRule::MinWorkDays:
      return r.minWork > 1;
    case LabourRule::MaxWorkDays:
      return true;
    case LabourRule::MinDaysOff:
      return r.minOff > 1;
    case LabourRule::MaxDaysOff:
      return r.maxOff < kNoLimit;
    case LabourRule::WeekendsOff:
      return r.weeks > 0;
  }
  return false;
}

OrderVerdict verdictOf(bool exists) {
  return exists ? OrderVerdict::Feasible : OrderVerdict::ProvenNone;
}

// Everything the rotation says about an order, held to the walk of its days.
void checkOrder(const std::vector<int>& lines, const Rules& r, const Rotation& got) {
  std::vector<int> given = lines, held = got.codes;
  std::sort(given.begin(), given.end());
  std::sort(held.begin(), held.end());
  ASSERT_EQ(held, given) << "the cycle holds every line once";
  if (lines.empty()) return;
  const Walked w = walk(got.codes, r.weeks);
  EXPECT_EQ(got.figures.longestWork, w.longestWork);
  EXPECT_EQ(got.figures.shortestWork, w.shortestWork);
  EXPECT_EQ(got.figures.longestOff, w.longestOff);
  EXPECT_EQ(got.figures.shortestOff, w.shortestOff);
  EXPECT_EQ(got.figures.fewestWeekendsOff, w.fewestWeekends);
  EXPECT_EQ(got.figures.longestWork, w.longestWork);
  EXPECT_EQ(got.shortfall.workDaysOver, std::max(0, w.longestWork - r.maxWork));
  EXPECT_EQ(got.shortfall.workDaysUnder, std::max(0, r.minWork - w.shortestWork));
  EXPECT_EQ(got.shortfall.daysOffOver, std::max(0, w.longestOff - r.maxOff));
  EXPECT_EQ(got.shortfall.daysOffUnder, std::max(0, r.minOff - w.shortestOff));
  EXPECT_EQ(got.shortfall.weekendsShort,
            r.weeks > 0 ? std::max(0, r.weekends - w.fewestWeekends) : 0);
  if (got.verdict == OrderVerdict::Feasible) {
    EXPECT_TRUE(all(meets(w, r))) << "an order called feasible meets every rule";
  }
}

// The whole answer against trying every order.
void checkAgainstEveryOrder(int offDays, const std::vector<Count>& counts, const Rules& r) {
  const std::vector<int> lines = linesOf(offDays, counts);
  const Rotation got = rotate(offDays, counts, labourRulesOf(r));
  const Oracle o = tryEveryOrder(lines, r);
  SCOPED_TRACE(testing::PrintToString(lines) + " under " + textOf(r));
  EXPECT_EQ(got.verdict, verdictOf(o.exists));
  EXPECT_EQ(got.feasible(), o.exists);
  EXPECT_EQ(got.smallestMaxWorkDays, o.smallestMaxWork);
  EXPECT_TRUE(got.smallestMaxWorkDaysProven);
  std::vector<LabourRule> expectedRules;
  for (const auto& [rule, exists] : o.existsWithout) {
    if (asked(rule, r)) expectedRules.push_back(rule);
  }
  ASSERT_EQ(got.withoutRule.size(), expectedRules.size());
  for (std::size_t i = 0; i < expectedRules.size(); ++i) {
    EXPECT_EQ(got.withoutRule[i].rule, expectedRules[i]);
    EXPECT_EQ(got.withoutRule[i].withoutIt, verdictOf(o.existsWithout.at(expectedRules[i])))
        << "without rule " << static_cast<int>(expectedRules[i]);
  }
  std::multimap<int, LineFault> faults;
  for (const FaultyLine& f : got.faultyLines) faults.emplace(f.code, f.fault);
  EXPECT_EQ(faults, faultsOf(lines, r));
  checkOrder(lines, r, got);
}

// Up to nine lines of a few kinds, as lines repeat in real weeks, with a
// weekend-off kind among them most of the time.
std::vector<Count> drawLines(std::mt19937& rng, int offDays) {
  const auto codes = pattern_codes::all(offDays);
  std::vector<Count> counts(codes.size());
  std::vector<std::size_t> chosen;
  if (rng() % 4 != 0) {
    std::vector<std::size_t> weekend;
    for (std::size_t i = 0; i < codes.size(); ++i) {
      if (weekendOffLine(codes[i])) weekend.push_back(i);
    }
    chosen.push_back(weekend[rng() % weekend.size()]);
  }
  for (std::size_t k = 1 + rng() % 5; k > 0; --k) chosen.push_back(rng() % codes.size());
  for (int n = 1 + static_cast<int>(rng() % 9); n > 0; --n)
    counts[chosen[rng() % chosen.size()]] += 1;
  return counts;
}

#ifdef ROTAPLAN_SANITIZED_BUILD
constexpr int kDraws = 150;
#else
constexpr int kDraws = 700;
#endif

class EveryOrder : public testing::TestWithParam<int> {};

TEST_P(EveryOrder, VerdictsMatchTryingEveryOrder) {
  const int offDays = GetParam();
  std::mt19937 rng(2027u + static_cast<unsigned>(offDays));
  std::map<OrderVerdict, int> seen;
  int conflicts = 0;
  for (int i = 0; i < kDraws; ++i) {
    const Rules r = drawRules(rng);
    const std::vector<Count> counts = drawLines(rng, offDays);
    checkAgainstEveryOrder(offDays, counts, r);
    const Rotation got = rotate(offDays, counts, labourRulesOf(r));
    seen[got.verdict] += 1;
    conflicts += got.verdict != OrderVerdict::Feasible && got.withoutRule.size() > 1 ? 1 : 0;
  }
  EXPECT_GT(seen[OrderVerdict::Feasible], kDraws / 10);
  EXPECT_GT(seen[OrderVerdict::ProvenNone], kDraws / 10);
  EXPECT_EQ(seen[OrderVerdict::NoneFound], 0) << "weeks this small are always decided";
  EXPECT_GT(conflicts, 0);
}

// The lines of small weeks as the exchanges leave them, under the rules.
TEST_P(EveryOrder, VerdictsMatchOnTheLinesOfSmallWeeks) {
  const int offDays = GetParam();
  const Variant& v = variantOf(7 - offDays);
  WeekCalculator calc(v.engine);
  std::mt19937 rng(515u + static_cast<unsigned>(offDays));
  std::uniform_int_distribution<Count> day(0, 6);
  for (int tried = 0; tried < kDraws / 5;) {
    Week week{};
    for (Count& d : week) d = day(rng);
    const CalcState& s = calc.calculate(week);
    if (s.runCount < 1 || s.runCount > 9) continue;
    ++tried;
    const std::vector<Count> counts = exchangedLines(s, offDays);
    checkAgainstEveryOrder(offDays, counts, drawRules(rng));
  }
}

INSTANTIATE_TEST_SUITE_P(BothVariants, EveryOrder, testing::Values(3, 2),
                         [](const testing::TestParamInfo<int>& param) {
                           return param.param == 3 ? std::string("FourDay")
                                                   : std::string("FiveDay");
                         });

struct RuleCase {
  const char* what;
  int offDays;
  std::map<int, Count> lines;
  Rules rules;
  OrderVerdict verdict;
  std::vector<LabourRule> feasibleWithout;  // the rules without which an order exists
  std::vector<FaultyLine> faulty;
};

void PrintTo(const RuleCase& c, std::ostream* os) {
  *os << c.what;
}

std::vector<Count> countsOf(int offDays, const std::map<int, Count>& lines) {
  const auto codes = pattern_codes::all(offDays);
  std::vector<Count> counts(codes.size());
  for (const auto& [code, n] : lines) {
    counts[static_cast<std::size_t>(std::find(codes.begin(), codes.end(), code) - codes.begin())] =
        n;
  }
  return counts;
}

class HandPickedRules : public testing::TestWithParam<RuleCase> {};

TEST_P(HandPickedRules, GiveTheKnownAnswer) {
  const RuleCase& c = GetParam();
  const std::vector<Count> counts = countsOf(c.offDays, c.lines);
  const Rotation got = rotate(c.offDays, counts, labourRulesOf(c.rules));
  EXPECT_EQ(got.verdict, c.verdict);
  std::vector<LabourRule> feasibleWithout;
  for (const RuleConflict& rc : got.withoutRule) {
    if (rc.withoutIt == OrderVerdict::Feasible) feasibleWithout.push_back(rc.rule);
  }
  EXPECT_EQ(feasibleWithout, c.feasibleWithout);
  ASSERT_EQ(got.faultyLines.size(), c.faulty.size());
  for (std::size_t i = 0; i < c.faulty.size(); ++i) {
    EXPECT_EQ(got.faultyLines[i].code, c.faulty[i].code);
    EXPECT_EQ(got.faultyLines[i].fault, c.faulty[i].fault);
  }
  checkOrder(linesOf(c.offDays, counts), c.rules, got);
  const std::size_t n = linesOf(c.offDays, counts).size();
  if (n > 0 && n <= 9) checkAgainstEveryOrder(c.offDays, counts, c.rules);
}

using R = LabourRule;

INSTANTIATE_TEST_SUITE_P(
    Cases, HandPickedRules,
    testing::Values(
        // Mo/We/Fr off leaves a single work day on Tu and on Th: no order
        // gives two.
        RuleCase{"a rule no line can meet",
                 3,
                 {{135, 4}},
                 {2, 6, 1, kNoLimit, 0, 0},
                 OrderVerdict::ProvenNone,
                 {R::MinWorkDays},
                 {{135, LineFault::InnerWorkTooShort}}},
        // Mo and Su off: its single days off join only another line's days
        // off at the week's end, and the We/Th-off lines have none there.
        RuleCase{"single days off that no neighbour can join",
                 2,
                 {{17, 1}, {34, 3}},
                 {1, 6, 2, kNoLimit, 0, 0},
                 OrderVerdict::ProvenNone,
                 {R::MinDaysOff},
                 {{17, LineFault::StartJoinsNoLine}, {17, LineFault::EndJoinsNoLine}}},
        // We/Th off works Fr Sa Su, then Sa/Su off works Mo..Fr: eight days.
        // A weekend off every two weeks puts a Sa/Su-off line after each
        // other line; without it We/Th off can go before Tu/Su off.
        RuleCase{"two rules that conflict only together",
                 2,
                 {{34, 1}, {37, 1}, {67, 2}},
                 {1, 5, 1, kNoLimit, 1, 2},
                 OrderVerdict::ProvenNone,
                 {R::MaxWorkDays, R::WeekendsOff},
                 {}},
        // We/Th/Fr off ends on two work days: Fr/Sa/Su off after it makes
        // six, Mo/Sa/Su off a single day off; only another We/Th/Fr-off line
        // may follow, and those lines can never be left.
        RuleCase{"two block rules that conflict only together",
                 3,
                 {{167, 2}, {345, 2}, {567, 1}},
                 {1, 4, 2, kNoLimit, 0, 0},
                 OrderVerdict::ProvenNone,
                 {R::MaxWorkDays, R::MinDaysOff},
                 {}},
        // Three lines, one with the weekend off: a window of four weeks
        // round them holds it once or twice.
        RuleCase{"a cycle shorter than the window, too few",
                 2,
                 {{67, 1}, {12, 1}, {56, 1}},
                 {1, 13, 1, kNoLimit, 2, 4},
                 OrderVerdict::ProvenNone,
                 {R::WeekendsOff},
                 {}},
        RuleCase{"a cycle shorter than the window, enough",
                 2,
                 {{67, 2}, {12, 1}},
                 {1, 13, 1, kNoLimit, 2, 4},
                 OrderVerdict::Feasible,
                 {R::MaxWorkDays, R::WeekendsOff},
                 {}},
        RuleCase{"no lines",
                 3,
                 {},
                 {2, 6, 2, 3, 1, 4},
                 OrderVerdict::Feasible,
                 {R::MinWorkDays, R::MaxWorkDays, R::MinDaysOff, R::MaxDaysOff, R::WeekendsOff},
                 {}}));

TEST(RotationRules, AWeekWithNoFullWeekRunsHasNoLines) {
  const Variant& v = variantOf(5);
  WeekCalculator calc(v.engine);
  const CalcState& s = calc.calculate({4, 0, 0, 0, 0, 0, 0});
  ASSERT_EQ(s.runCount, 0);
  const std::vector<Count> counts = exchangedLines(s, 2);
  const Rotation r = rotate(2, counts, labourRulesOf({3, 5, 2, 3, 1, 2}));
  EXPECT_TRUE(r.codes.empty());
  EXPECT_EQ(r.verdict, OrderVerdict::Feasible);
  EXPECT_EQ(r.smallestMaxWorkDays, 0);
  EXPECT_TRUE(r.faultyLines.empty());
}

// The planner hands the rotation the rules asked, with the lines of the
// exchange or of the best assignment; when those go round in no order and
// the best assignment is asked, a roster of the week's runs chosen with
// the rules, whose days off per day are the week's.
TEST(RotationRules, ThePlannerRotatesUnderTheRulesAsked) {
  for (int workDays : {4, 5}) {
    const Variant& v = variantOf(workDays);
    WeekPlanner planner(v.engine);
    LabourRules rules;
    rules.blocks.minDaysOff = 2;
    rules.weekendsOff = {1, 3};
    Questions asked;
    asked.rotation = true;
    asked.rules = &rules;
    for (bool best : {false, true}) {
      asked.best = best;
      const Week week{40, 38, 36, 35, 34, 20, 18};
      const WeekAnswer& a = planner.answer(week, asked);
      ASSERT_NE(a.rotation, nullptr);
      std::vector<Count> counts;
      const auto codes = pattern_codes::all(v.engine.offDaysPerRun);
      for (std::size_t i = 0; i < codes.size(); ++i)
        counts.push_back(best ? a.best->patternCount[i] : a.state->patternCount[codes[i]]);
      const Rotation direct = rotate(v.engine.offDaysPerRun, counts, rules);
      EXPECT_EQ(a.rules, &rules) << "the answer holds the rules asked, not a copy";
      if (a.agreement.lines != RotationLines::Roster) {
        EXPECT_EQ(a.rotation->codes, direct.codes);
        EXPECT_EQ(a.rotation->verdict, direct.verdict);
        continue;
      }
      ASSERT_TRUE(best);
      EXPECT_NE(direct.verdict, OrderVerdict::Feasible);
      EXPECT_EQ(a.rotation->verdict, OrderVerdict::Feasible);
      std::array<Count, 7> off{};
      for (int code : a.rotation->codes) {
        for (int d = 1; d <= 7; ++d)
          off[static_cast<std::size_t>(d - 1)] += pattern_codes::holdsDay(code, d) ? 1 : 0;
      }
      EXPECT_EQ(off, offByDayOf(*a.state));
      checkOrder(a.rotation->codes, Rules{1, 6, 2, kNoLimit, 1, 3}, *a.rotation);
    }
  }
}

// The defaults give the cycles the work-stretch limit alone gives: those of
// the legacy order.
TEST(RotationRules, DefaultRulesGiveTheWorkStretchCycles) {
  for (int workDays : {4, 5}) {
    const Variant& v = variantOf(workDays);
    WeekCalculator calc(v.engine);
    std::mt19937 rng(8u + static_cast<unsigned>(workDays));
    for (int i = 0; i < 40; ++i) {
      const CalcState& s = calc.calculate(generatedWeek(rng, v.engine.weeklyLimit));
      const std::vector<Count> counts = exchangedLines(s, v.engine.offDaysPerRun);
      LabourRules rules;
      rules.blocks.maxWorkDays = 4 + i % 5;
      const Rotation a = rotate(v.engine.offDaysPerRun, counts, rules);
      const LegacyWorkStretchOrder b =
          legacyWorkStretchOrder(v.engine.offDaysPerRun, counts, rules.blocks.maxWorkDays);
      EXPECT_EQ(a.codes, b.codes);
      EXPECT_EQ(a.smallestMaxWorkDays, b.smallestMaxWorkDays);
      EXPECT_EQ(a.verdict, b.smallestMaxWorkDays <= rules.blocks.maxWorkDays
                               ? OrderVerdict::Feasible
                               : OrderVerdict::ProvenNone);
    }
  }
}

// Weeks of every size under drawn rules: every order given holds the lines
// and is walked; a feasible one meets every rule; what is proven none on a
// large week is so for a reason the test can see (the block rules alone,
// or too few weekend-off lines for the window).
class RulesOnGeneratedWeeks : public testing::TestWithParam<int> {};

TEST_P(RulesOnGeneratedWeeks, GiveCheckedOrders) {
  const Variant& v = variantOf(GetParam());
  const int offDays = v.engine.offDaysPerRun;
  WeekCalculator calc(v.engine);
  std::mt19937 rng(404u + static_cast<unsigned>(GetParam()));
  std::map<OrderVerdict, int> seen;
  for (int i = 0; i < 150; ++i) {
    const CalcState& s = calc.calculate(generatedWeek(rng, v.engine.weeklyLimit));
    const std::vector<Count> counts = exchangedLines(s, offDays);
    Rules r = drawRules(rng);
    const std::vector<int> lines = linesOf(offDays, counts);
    const Rotation got = rotate(offDays, counts, labourRulesOf(r));
    SCOPED_TRACE(textOf(r) + ", " + std::to_string(lines.size()) + " lines");
    checkOrder(lines, r, got);
    seen[got.verdict] += 1;
    if (got.verdict == OrderVerdict::Feasible) {
      for (const RuleConflict& c : got.withoutRule) EXPECT_EQ(c.withoutIt, OrderVerdict::Feasible);
    }
    // The same week and rules give the same order.
    if (i % 10 == 0) {
      EXPECT_EQ(rotate(offDays, counts, labourRulesOf(r)).codes, got.codes);
    }
  }
  EXPECT_GT(seen[OrderVerdict::Feasible], 10);
  EXPECT_GT(seen[OrderVerdict::ProvenNone], 10);
}

// Whether some line breaks a rule by its inner blocks, from its days.
bool innerBlocksBreak(const std::vector<int>& lines, const Rules& r) {
  for (const auto& [code, fault] : faultsOf(lines, r)) {
    if (fault != LineFault::StartJoinsNoLine && fault != LineFault::EndJoinsNoLine) return true;
  }
  return false;
}

bool blocksAllowAnOrder(int offDays, const std::vector<Count>& counts, const Rules& r) {
  if (innerBlocksBreak(linesOf(offDays, counts), r)) return false;
  const auto codes = pattern_codes::all(offDays);
  std::vector<int> kinds;
  std::vector<Count> present;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (counts[i] > 0) kinds.push_back(codes[i]), present.push_back(counts[i]);
  }
  return cycleExists(kinds, present, [&r](int a, int b) { return mayFollow(a, b, r); });
}

// The block rules on weeks of every size, held to integer programming: the
// verdict, and the smallest work-stretch limit.
TEST_P(RulesOnGeneratedWeeks, BlockVerdictsMatchIntegerProgramming) {
  const Variant& v = variantOf(GetParam());
  const int offDays = v.engine.offDaysPerRun;
  WeekCalculator calc(v.engine);
  std::mt19937 rng(909u + static_cast<unsigned>(GetParam()));
  std::map<OrderVerdict, int> seen;
  for (int i = 0; i < 200; ++i) {
    const CalcState& s = calc.calculate(generatedWeek(rng, v.engine.weeklyLimit));
    const std::vector<Count> counts = exchangedLines(s, offDays);
    if (s.runCount == 0) continue;
    Rules r = drawRules(rng);
    r.weekends = r.weeks = 0;
    const Rotation got = rotate(offDays, counts, labourRulesOf(r));
    SCOPED_TRACE(textOf(r) + ", " + std::to_string(s.runCount) + " lines");
    EXPECT_EQ(got.verdict, verdictOf(blocksAllowAnOrder(offDays, counts, r)));
    // A longer limit only allows more orders: the smallest is the one with
    // an order where one day less has none.
    Rules at = r;
    at.maxWork = got.smallestMaxWorkDays == 0 ? kNoLimit : got.smallestMaxWorkDays;
    EXPECT_EQ(blocksAllowAnOrder(offDays, counts, at), got.smallestMaxWorkDays > 0);
    if (got.smallestMaxWorkDays > 1) {
      at.maxWork = got.smallestMaxWorkDays - 1;
      EXPECT_FALSE(blocksAllowAnOrder(offDays, counts, at));
    }
    seen[got.verdict] += 1;
  }
  EXPECT_GT(seen[OrderVerdict::Feasible], 15);
  EXPECT_GT(seen[OrderVerdict::ProvenNone], 15);
}

INSTANTIATE_TEST_SUITE_P(BothVariants, RulesOnGeneratedWeeks, testing::Values(4, 5),
                         [](const testing::TestParamInfo<int>& param) {
                           return std::to_string(param.param) + "Day";
                         });

// Lines that close into a cycle only through a junction plan whose tree of
// junctions the augmenting paths once ran back through: the plan came out
// in two parts, and the builder, trusting it, was left with no next line.
// They are best assignments of the 4-day weeks 7 5 4 10 10 11 9, 34 19 7 17
// 30 30 21 and 42 24 11 17 23 33 26 (among others of as few split runs).
TEST(RotationRules, APlanOfJunctionsKeepsItsTree) {
  const Rules r{2, 6, 1, 4, 0, 0};
  const LabourRules rules = labourRulesOf(r);
  const auto codes = pattern_codes::all(3);
  for (const std::map<int, Count>& lines :
       {std::map<int, Count>{{123, 5}, {127, 1}, {137, 1}, {234, 3}, {345, 1}, {567, 3}},
        std::map<int, Count>{{123, 5}, {234, 13}, {237, 3}, {345, 3}, {347, 6}, {367, 3}, {567, 6}},
        std::map<int, Count>{{137, 2}, {234, 16}, {237, 4}, {345, 10}, {347, 1}, {567, 11}}}) {
    std::vector<Count> counts(codes.size(), 0);
    for (const auto& [code, count] : lines)
      counts[static_cast<std::size_t>(std::find(codes.begin(), codes.end(), code) -
                                      codes.begin())] = count;
    SCOPED_TRACE(testing::PrintToString(counts));
    const Rotation got = rotate(3, counts, rules);
    EXPECT_EQ(got.verdict, verdictOf(blocksAllowAnOrder(3, counts, r)));
    checkOrder(linesOf(3, counts), r, got);
  }
}

}  // namespace

namespace {

// The lines of weeks of 10 to 40 runs under a weekend rule (and drawn
// block rules), the exchange's and the best assignment's: every verdict
// held to integer programming over places round the cycle.
TEST_P(RulesOnGeneratedWeeks, WeekendVerdictsMatchIntegerProgramming) {
  const Variant& v = variantOf(GetParam());
  const int offDays = v.engine.offDaysPerRun;
  WeekPlanner planner(v.engine);
  std::mt19937 rng(1717u + static_cast<unsigned>(GetParam()));
  // Less work at the weekend than in the week, as in most depots: runs off
  // at the weekend for the weekend rule.
  std::uniform_int_distribution<Count> weekday(10, 30), weekend(0, 12);
  std::map<OrderVerdict, int> seen;
  int unknown = 0;
  for (int tried = 0; tried < 40;) {
    Week week{};
    for (std::size_t d = 0; d < 7; ++d) week[d] = d < 5 ? weekday(rng) : weekend(rng);
    const auto pick = [&rng](std::initializer_list<int> values) {
      return *(values.begin() + static_cast<long>(rng() % values.size()));
    };
    // The rules agreements hold: milder than drawRules, so that many weeks
    // have an order.
    Rules r{pick({1, 2, 3}), pick({5, 6, 7, 8}), pick({1, 1, 2}), pick({3, 4, 5, kNoLimit}), 0, 0};
    const int window = static_cast<int>(rng() % 6);
    r.weekends = std::array{1, 1, 2, 1, 2, 3}[static_cast<std::size_t>(window)];
    r.weeks = std::array{2, 3, 5, 4, 6, 8}[static_cast<std::size_t>(window)];
    Questions asked;
    asked.best = tried % 2 == 1;
    LabourRules rules;
    rules.weekendsOff = {
        r.weekends, r.weeks};  // the best assignment's lines then have the weekends off it asks
    asked.rules = &rules;
    const WeekAnswer& a = planner.answer(week, asked);
    if (a.state->runCount < 10 || a.state->runCount > 40) continue;
    ++tried;
    const std::vector<Count> counts =
        asked.best ? std::vector<Count>(a.bestGiven()->patternCount.begin(),
                                        a.bestGiven()->patternCount.begin() +
                                            static_cast<long>(pattern_codes::all(offDays).size()))
                   : exchangedLines(*a.state, offDays);
    const std::vector<int> lines = linesOf(offDays, counts);
    SCOPED_TRACE(textOf(r) + ", " + testing::PrintToString(lines));
    const roster_oracle::Outcome truth = roster_oracle::orderExists(lines, r, 20);
    if (truth == roster_oracle::Outcome::Unknown) {
      ++unknown;
      continue;
    }
    const Rotation got = rotate(offDays, counts, labourRulesOf(r));
    EXPECT_EQ(got.verdict, verdictOf(truth == roster_oracle::Outcome::Found));
    checkOrder(lines, r, got);
    seen[got.verdict] += 1;
  }
  EXPECT_LE(unknown, 4);
  EXPECT_GT(seen[OrderVerdict::Feasible], 0);
  EXPECT_GT(seen[OrderVerdict::ProvenNone], 0);
}

// Weeks whose lines the rotation once left undecided ("none found"), now
// decided and held to integer programming: an order within two weekends
// off in five weeks, and two weeks whose best lines no order keeps within
// one weekend off in three.
TEST(RotationRules, WeeksOnceLeftUndecidedAreDecided) {
  const Variant& v = variantOf(4);
  WeekPlanner planner(v.engine);
  struct Case {
    Week week;
    Rules rules;
    OrderVerdict verdict;
  };
  const Case cases[] = {
      {{24, 12, 24, 24, 23, 10, 15}, {2, 7, 1, kNoLimit, 2, 5}, OrderVerdict::Feasible},
      {{11, 13, 15, 12, 10, 8, 6}, {3, 6, 2, kNoLimit, 1, 3}, OrderVerdict::ProvenNone},
      {{14, 13, 16, 14, 11, 9, 7}, {3, 6, 2, kNoLimit, 1, 3}, OrderVerdict::ProvenNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.week));
    Questions asked;
    asked.best = true;
    const WeekAnswer& a = planner.answer(c.week, asked);
    const std::vector<Count> counts(a.best->patternCount.begin(),
                                    a.best->patternCount.begin() + 35);
    const Rotation got = rotate(3, counts, labourRulesOf(c.rules));
    EXPECT_EQ(got.verdict, c.verdict);
    checkOrder(linesOf(3, counts), c.rules, got);
    EXPECT_EQ(roster_oracle::orderExists(linesOf(3, counts), c.rules, 60),
              c.verdict == OrderVerdict::Feasible ? roster_oracle::Outcome::Found
                                                  : roster_oracle::Outcome::None);
  }
}

}  // namespace

}  // namespace planning
