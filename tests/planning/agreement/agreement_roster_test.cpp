// The rosters of the agreement held to models of their own, with the
// lines and their order chosen together: trying every multiset of lines
// and every order of each (up to eight lines), and integer programming
// over places round the cycle (CBC) on weeks of a few more; on weeks where
// a roster exists and where none does. Every roster given is walked day by
// day, and its days off per day are the week's.
#include "planning/agreement/agreement_roster.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/pattern_codes.h"
#include "planning/assignment/cover.h"
#include "planning/rotation/cycle_walk.h"
#include "planning/rotation/roster_brute.h"
#include "planning/rotation/roster_oracle.h"
#include "planning/week/week_calculator.h"
#include "planning/week/week_planner.h"
#include "support/plan_fixture.h"

namespace planning {

namespace {

using namespace cycle_walk;

// The draws of the covers, which try every roster of up to eight runs for
// every number of runs: fewer in the sanitizer build, which runs them many
// times slower.
#ifdef ROTAPLAN_SANITIZED_BUILD
constexpr int kDraws = 40;
#else
constexpr int kDraws = 160;
#endif
// The draws of the rosters of a week's runs: in the sanitizer build half as
// many, still enough that weeks with a roster and weeks without come up.
#ifdef ROTAPLAN_SANITIZED_BUILD
constexpr int kRosterDraws = 80;
#else
constexpr int kRosterDraws = 160;
#endif
// The draws of the rosters of 9 to 16 runs, held to integer programming (a
// few milliseconds each, in every build).
constexpr int kProgramDraws = 40;

std::array<Count, 7> offOfCodes(const std::vector<int>& codes) {
  std::array<Count, 7> off{};
  for (int code : codes) {
    const auto work = workDays(code);
    for (std::size_t d = 0; d < 7; ++d) off[d] += work[d] ? 0 : 1;
  }
  return off;
}

std::vector<int> linesOfCounts(int offDays, const PatternCounts& counts) {
  const auto codes = pattern_codes::all(offDays);
  std::vector<int> lines;
  for (std::size_t i = 0; i < codes.size(); ++i)
    lines.insert(lines.end(), static_cast<std::size_t>(counts[i]), codes[i]);
  return lines;
}

Rules without(Rules r, LabourRule rule) {
  switch (rule) {
    case LabourRule::MinWorkDays:
      r.minWork = 1;
      break;
    case LabourRule::MaxWorkDays:
      r.maxWork = kNoLimit;
      break;
    case LabourRule::MinDaysOff:
      r.minOff = 1;
      break;
    case LabourRule::MaxDaysOff:
      r.maxOff = kNoLimit;
      break;
    case LabourRule::WeekendsOff:
      r.weekends = r.weeks = 0;
      break;
  }
  return r;
}

// A roster given: its cycle holds its lines, keeps every rule walked, and
// its split figures are its lines'.
void checkRoster(int offDays, const Roster& r, const Rules& rules) {
  std::vector<int> held = r.codes, counted = linesOfCounts(offDays, r.counts);
  std::sort(held.begin(), held.end());
  EXPECT_EQ(held, counted);
  EXPECT_TRUE(keepsRules(r.codes, rules)) << "the roster given keeps every rule";
  long split = 0, second = 0;
  for (int code : r.codes) {
    split += pattern_codes::splitOf(code, offDays) != pattern_codes::Split::None ? 1 : 0;
    second += pattern_codes::splitOf(code, offDays) == pattern_codes::Split::Second ? 1 : 0;
  }
  EXPECT_EQ(r.splitRuns, split);
  EXPECT_EQ(r.splitCount2, second);
}

// The conflicts of a question with no roster, against the oracle asked
// without each rule and at each work-stretch limit.
template <class Exists>
void checkConflicts(const AgreementConflicts& c, const Rules& rules, Exists exists) {
  const std::vector<LabourRule> asked = rulesThatBind(labourRulesOf(rules));
  ASSERT_EQ(c.withoutRule.size(), asked.size());
  for (std::size_t i = 0; i < asked.size(); ++i) {
    EXPECT_EQ(c.withoutRule[i].rule, asked[i]);
    EXPECT_EQ(c.withoutRule[i].outcome == RosterOutcome::Found, exists(without(rules, asked[i])))
        << "without rule " << static_cast<int>(asked[i]);
  }
  int smallest = 0;
  for (int limit = 1; limit <= kNoLimit && smallest == 0; ++limit) {
    Rules at = rules;
    at.maxWork = limit;
    if (exists(at)) smallest = limit;
  }
  EXPECT_EQ(c.smallestMaxWorkDays, smallest);
  EXPECT_TRUE(c.smallestMaxWorkDaysProven);
}

// A week of a few runs: its runs off per day as the engine sizes them.
std::optional<std::array<Count, 7>> weekOfRuns(WeekCalculator& calc, std::mt19937& rng,
                                               Count fewest, Count most) {
  std::uniform_int_distribution<Count> day(0, most);
  for (int tries = 0; tries < 1000; ++tries) {
    Week week{};
    for (Count& d : week) d = day(rng);
    const CalcState& s = calc.calculate(week);
    if (s.runCount >= fewest && s.runCount <= most) return offByDayOf(s);
  }
  return std::nullopt;
}

class AgreementRosters : public testing::TestWithParam<int> {};

// Rosters of up to eight runs against every multiset and every order.
TEST_P(AgreementRosters, MatchTryingEveryRoster) {
  const int offDays = GetParam();
  WeekCalculator calc(variantOf(7 - offDays).engine);
  std::mt19937 rng(31u + static_cast<unsigned>(offDays));
  std::map<RosterOutcome, int> seen;
  for (int i = 0; i < kRosterDraws; ++i) {
    const std::optional<std::array<Count, 7>> off = weekOfRuns(calc, rng, 1, 8);
    ASSERT_TRUE(off);
    const Rules rules = drawRules(rng);
    SCOPED_TRACE(textOf(rules) + ", off " + testing::PrintToString(*off));
    const AgreementRoster got = rosterOfRuns(offDays, *off, labourRulesOf(rules), 0, true);
    const std::optional<roster_brute::Rank> truth =
        roster_brute::rosterOfRuns(offDays, *off, rules);
    seen[got.outcome] += 1;
    ASSERT_NE(got.outcome, RosterOutcome::Unsettled);
    ASSERT_EQ(got.outcome == RosterOutcome::Found, truth.has_value());
    if (truth) {
      EXPECT_EQ(got.roster.splitRuns, truth->split);
      EXPECT_EQ(got.roster.splitCount2, truth->second);
      EXPECT_TRUE(got.roster.rankProven);
      EXPECT_EQ(offOfCodes(got.roster.codes), *off);
      checkRoster(offDays, got.roster, rules);
    } else {
      checkConflicts(got.conflicts, rules, [&](const Rules& r) {
        return roster_brute::rosterOfRuns(offDays, *off, r).has_value();
      });
    }
  }
  EXPECT_GT(seen[RosterOutcome::Found], kRosterDraws / 10);
  EXPECT_GT(seen[RosterOutcome::None], kRosterDraws / 10);
}

// Rosters of 9 to 16 runs against integer programming over places.
TEST_P(AgreementRosters, MatchIntegerProgrammingOnSmallWeeks) {
  const int offDays = GetParam();
  WeekCalculator calc(variantOf(7 - offDays).engine);
  std::mt19937 rng(77u + static_cast<unsigned>(offDays));
  std::map<RosterOutcome, int> seen;
  int unknown = 0;
  for (int i = 0; i < kProgramDraws; ++i) {
    const std::optional<std::array<Count, 7>> off = weekOfRuns(calc, rng, 9, 16);
    ASSERT_TRUE(off);
    const Rules rules = drawRules(rng);
    SCOPED_TRACE(textOf(rules) + ", off " + testing::PrintToString(*off));
    const roster_oracle::Answer truth = roster_oracle::rosterOfRuns(offDays, *off, rules, 30);
    if (truth.outcome == roster_oracle::Outcome::Unknown) {
      ++unknown;
      continue;
    }
    const AgreementRoster got = rosterOfRuns(offDays, *off, labourRulesOf(rules), 0, true);
    seen[got.outcome] += 1;
    ASSERT_NE(got.outcome, RosterOutcome::Unsettled);
    ASSERT_EQ(got.outcome == RosterOutcome::Found, truth.outcome == roster_oracle::Outcome::Found);
    if (got.outcome == RosterOutcome::Found) {
      EXPECT_EQ(got.roster.splitRuns, truth.split);
      EXPECT_EQ(got.roster.splitCount2, truth.second);
      EXPECT_EQ(offOfCodes(got.roster.codes), *off);
      checkRoster(offDays, got.roster, rules);
    }
  }
  EXPECT_LE(unknown, kProgramDraws / 20) << "the oracle settles nearly every week";
  EXPECT_GT(seen[RosterOutcome::Found], 0);
  EXPECT_GT(seen[RosterOutcome::None], 0);
}

// A week's need for a few runs: each day up to `runs`.
Week needOf(std::mt19937& rng, int runs) {
  Week need{};
  std::uniform_int_distribution<Count> day(std::max(0, runs - 3), runs);
  for (Count& d : need) d = day(rng);
  return need;
}

// The agreement's cover against every roster of up to six runs.
TEST_P(AgreementRosters, CoversMatchTryingEveryRoster) {
  const int offDays = GetParam();
  std::mt19937 rng(5u + static_cast<unsigned>(offDays));
  std::map<RosterOutcome, int> seen;
  for (int i = 0; i < kDraws / 2; ++i) {
    const Week need = needOf(rng, 1 + static_cast<int>(rng() % 4));
    const Rules rules = drawRules(rng);
    SCOPED_TRACE(textOf(rules) + ", need " + testing::PrintToString(need));
    const AgreementCover got = agreementCover(offDays, need, labourRulesOf(rules));
    const std::optional<roster_brute::Rank> truth = roster_brute::cover(offDays, need, rules, 1, 6);
    seen[got.outcome] += 1;
    ASSERT_NE(got.outcome, RosterOutcome::Unsettled);
    if (got.outcome == RosterOutcome::Found && got.runCount > 6) continue;  // beyond what is tried
    ASSERT_EQ(got.outcome == RosterOutcome::Found, truth.has_value());
    if (!truth) continue;
    EXPECT_EQ(got.runCount, truth->runs);
    EXPECT_EQ(got.roster.splitRuns, truth->split);
    EXPECT_EQ(got.roster.splitCount2, truth->second);
    checkRoster(offDays, got.roster, rules);
    const std::array<Count, 7> off = offOfCodes(got.roster.codes);
    for (std::size_t d = 0; d < 7; ++d) {
      EXPECT_EQ(got.offByDay[d], off[d]);
      EXPECT_EQ(got.spare[d], got.runCount - off[d] - need[d]);
      EXPECT_GE(got.spare[d], 0);
    }
    const Cover work = fullCover(offDays, need, {});
    const Cover weekends = fullCover(offDays, need, labourRulesOf(rules).weekendsOff);
    EXPECT_EQ(got.boundBy, got.runCount == work.runCount       ? CoverBound::Work
                           : got.runCount == weekends.runCount ? CoverBound::Weekends
                                                               : CoverBound::Blocks);
  }
  EXPECT_GT(seen[RosterOutcome::Found], kDraws / 10);
}

// The agreement's cover of a few more runs against integer programming.
TEST_P(AgreementRosters, CoversMatchIntegerProgramming) {
  const int offDays = GetParam();
  std::mt19937 rng(55u + static_cast<unsigned>(offDays));
  int unknown = 0, checked = 0;
  for (int i = 0; i < kDraws / 8; ++i) {
    const Week need = needOf(rng, 5 + static_cast<int>(rng() % 5));
    const Rules rules = drawRules(rng);
    SCOPED_TRACE(textOf(rules) + ", need " + testing::PrintToString(need));
    const AgreementCover got = agreementCover(offDays, need, labourRulesOf(rules));
    ASSERT_NE(got.outcome, RosterOutcome::Unsettled);
    if (got.outcome != RosterOutcome::Found || got.runCount > 16) continue;
    const roster_oracle::Answer truth =
        roster_oracle::cover(offDays, need, rules, 1, got.runCount, 30);
    if (truth.outcome == roster_oracle::Outcome::Unknown) {
      ++unknown;
      continue;
    }
    ++checked;
    ASSERT_EQ(truth.outcome, roster_oracle::Outcome::Found);
    EXPECT_EQ(got.runCount, truth.runs) << "one run fewer keeps no roster";
    EXPECT_EQ(got.roster.splitRuns, truth.split);
    EXPECT_EQ(got.roster.splitCount2, truth.second);
    checkRoster(offDays, got.roster, rules);
  }
  EXPECT_GT(checked, 0);
  EXPECT_LE(unknown, 2);
}

// The rank decided a step at a time (split runs capped from a floor up),
// from the floor of none, against every multiset and order: the fewest
// split runs when it says so proven, else a roster above a floor that
// holds.
TEST_P(AgreementRosters, StepByStepRankMatchesTryingEveryRoster) {
  const int offDays = GetParam();
  WeekCalculator calc(variantOf(7 - offDays).engine);
  std::mt19937 rng(13u + static_cast<unsigned>(offDays));
  std::map<RosterOutcome, int> seen;
  for (int i = 0; i < kRosterDraws; ++i) {
    const std::optional<std::array<Count, 7>> off = weekOfRuns(calc, rng, 1, 8);
    ASSERT_TRUE(off);
    const Rules rules = drawRules(rng);
    SCOPED_TRACE(textOf(rules) + ", off " + testing::PrintToString(*off));
    RosterQuestion q;
    q.offDaysPerRun = offDays;
    q.rules = labourRulesOf(rules);
    q.choice = LineChoice::DaysOff;
    q.offByDay = *off;
    q.rank = true;
    const Roster got = rankStepByStep(q, 0);
    const std::optional<roster_brute::Rank> truth =
        roster_brute::rosterOfRuns(offDays, *off, rules);
    seen[got.outcome] += 1;
    ASSERT_NE(got.outcome, RosterOutcome::Unsettled);
    ASSERT_EQ(got.outcome == RosterOutcome::Found, truth.has_value());
    if (!truth) continue;
    EXPECT_LE(got.provenFloor, truth->split);
    EXPECT_GE(got.splitRuns, truth->split);
    if (got.rankProven) {
      EXPECT_EQ(got.splitRuns, truth->split);
      EXPECT_EQ(got.splitCount2, truth->second);
    }
    EXPECT_EQ(offOfCodes(got.codes), *off);
    checkRoster(offDays, got, rules);
  }
  EXPECT_GT(seen[RosterOutcome::Found], kRosterDraws / 10);
  EXPECT_GT(seen[RosterOutcome::None], kRosterDraws / 10);
}

// The cover decided a count of runs at a time, from one run up, against
// every roster of up to five runs.
TEST_P(AgreementRosters, CoverCountByCountMatchesTryingEveryRoster) {
  const int offDays = GetParam();
  std::mt19937 rng(17u + static_cast<unsigned>(offDays));
  std::map<RosterOutcome, int> seen;
  for (int i = 0; i < kDraws / 4; ++i) {
    const Week need = needOf(rng, 1 + static_cast<int>(rng() % 4));
    const Rules rules = drawRules(rng);
    SCOPED_TRACE(textOf(rules) + ", need " + testing::PrintToString(need));
    RosterQuestion q;
    q.offDaysPerRun = offDays;
    q.rules = labourRulesOf(rules);
    q.choice = LineChoice::Cover;
    q.need = need;
    q.fewestRuns = 1;
    q.mostRuns = 5;
    q.rank = true;
    const Roster got = coverCountByCount(q, 1);
    const std::optional<roster_brute::Rank> truth = roster_brute::cover(offDays, need, rules, 1, 5);
    seen[got.outcome] += 1;
    ASSERT_NE(got.outcome, RosterOutcome::Unsettled);
    ASSERT_EQ(got.outcome == RosterOutcome::Found, truth.has_value());
    if (!truth) continue;
    EXPECT_EQ(got.runCount, truth->runs);
    EXPECT_TRUE(got.rankProven);
    EXPECT_EQ(got.splitRuns, truth->split);
    EXPECT_EQ(got.splitCount2, truth->second);
    checkRoster(offDays, got, rules);
  }
  EXPECT_GT(seen[RosterOutcome::Found], 0);
  EXPECT_GT(seen[RosterOutcome::None], 0);
}

// Weeks whose agreement cover (work 2 days at least, 4 days off at most)
// the search for the fewest runs once left open: each decided, the fewest
// runs its floor proves, with a roster that keeps the rules and covers
// every day.
TEST(AgreementRosterWeeks, CoversOnceLeftOpenAreDecided) {
  struct Case {
    Week need;
    Count runs;
  };
  const std::vector<Case> cases = {
      {{6, 27, 7, 57, 11, 48, 50}, 66},   {{26, 59, 7, 57, 19, 59, 42}, 88},
      {{58, 5, 20, 60, 40, 9, 35}, 62},   {{47, 10, 34, 49, 3, 2, 2}, 49},
      {{45, 49, 42, 57, 46, 56, 14}, 81}, {{33, 11, 46, 46, 0, 27, 3}, 53},
      {{4, 4, 12, 40, 23, 2, 4}, 40},     {{8, 13, 1, 39, 20, 2, 4}, 39},
      {{24, 22, 2, 60, 8, 4, 2}, 60},     {{3, 52, 8, 55, 30, 7, 30}, 57},
      {{5, 23, 1, 41, 8, 1, 22}, 41},     {{36, 56, 1, 55, 18, 2, 18}, 57},
      {{5, 9, 12, 33, 12, 18, 23}, 33},   {{4, 4, 10, 46, 29, 2, 24}, 46},
      {{21, 14, 51, 21, 55, 59, 51}, 72}, {{14, 36, 27, 59, 34, 18, 43}, 61},
      {{11, 60, 0, 9, 27, 60, 44}, 66},   {{14, 9, 11, 49, 21, 25, 12}, 49},
      {{6, 7, 32, 20, 54, 43, 55}, 62},   {{0, 13, 37, 55, 1, 6, 18}, 55},
  };
  const Rules rules{2, 6, 1, 4, 0, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.need));
    const AgreementCover got = agreementCover(3, c.need, labourRulesOf(rules));
    ASSERT_EQ(got.outcome, RosterOutcome::Found);
    EXPECT_EQ(got.runCount, c.runs);
    EXPECT_GE(got.runCount, fullCover(3, c.need, {}).runCount);
    checkRoster(3, got.roster, rules);
    const std::array<Count, 7> off = offOfCodes(got.roster.codes);
    for (std::size_t d = 0; d < 7; ++d) EXPECT_GE(got.runCount - off[d], c.need[d]);
  }
}

// Weeks whose roster of the best assignment's runs (work 2 to 7 days, 2
// weekends off in 5) the staged search once left open: each decided, a
// roster of the week's days off that keeps the rules, or none, proven.
TEST(AgreementRosterWeeks, RostersOnceLeftOpenAreDecided) {
  struct Case {
    int workDays;
    Week week;
    RosterOutcome outcome;
  };
  const std::vector<Case> cases = {
      {4, {27, 40, 53, 30, 38, 11, 31}, RosterOutcome::None},
      {4, {9, 23, 47, 49, 42, 31, 10}, RosterOutcome::Found},
      {4, {337, 283, 93, 261, 281, 200, 256}, RosterOutcome::Found},
      {4, {33, 26, 25, 27, 28, 7, 25}, RosterOutcome::Found},
      {4, {38, 29, 22, 24, 21, 10, 25}, RosterOutcome::Found},
      {4, {21, 13, 21, 13, 14, 10, 16}, RosterOutcome::Found},
      {4, {30, 31, 34, 28, 27, 31, 29}, RosterOutcome::Found},
      {4, {30, 20, 26, 37, 38, 29, 31}, RosterOutcome::Found},
      {5, {38, 43, 34, 58, 40, 10, 23}, RosterOutcome::Found},
      {5, {3573, 4013, 2625, 4688, 2843, 605, 1987}, RosterOutcome::Found},
  };
  const Rules rules{2, 7, 1, kNoLimit, 2, 5};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.week));
    const Variant& v = variantOf(c.workDays);
    WeekPlanner planner(v.engine);
    const LabourRules labour = labourRulesOf(rules);
    Questions asked;
    asked.best = true;
    asked.rotation = true;
    asked.rules = &labour;
    const WeekAnswer& a = planner.answer(c.week, asked);
    ASSERT_NE(a.agreement.roster, nullptr);
    const AgreementRoster& got = *a.agreement.roster;
    ASSERT_EQ(got.outcome, c.outcome);
    if (got.outcome != RosterOutcome::Found) continue;
    checkRoster(v.engine.offDaysPerRun, got.roster, rules);
    EXPECT_EQ(offOfCodes(got.roster.codes), offByDayOf(*a.state));
    EXPECT_GE(got.roster.splitRuns, got.roster.provenFloor);
  }
}

INSTANTIATE_TEST_SUITE_P(BothVariants, AgreementRosters, testing::Values(3, 2),
                         [](const testing::TestParamInfo<int>& param) {
                           return param.param == 3 ? std::string("FourDay")
                                                   : std::string("FiveDay");
                         });

}  // namespace

}  // namespace planning
