// The labour rules' own room: the bounds the options take, the names the
// options and the formats share, and the checks the rotation and its walk
// make, each held to an independent reading of the days.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "core/fault.h"
#include "core/pattern_codes.h"
#include "planning/rules/block_checks.h"
#include "planning/rules/cycle_check.h"
#include "planning/rules/labour_rules.h"
#include "planning/rules/rule_names.h"
#include "planning/rules/weekend_window.h"

namespace planning {

namespace {

constexpr LabourRule kEveryRule[] = {LabourRule::MinWorkDays, LabourRule::MaxWorkDays,
                                     LabourRule::MinDaysOff, LabourRule::MaxDaysOff,
                                     LabourRule::WeekendsOff};

TEST(LabourRules, BoundsAreThoseTheOptionsTake) {
  for (const auto& [days, allowed] :
       std::vector<std::pair<int, bool>>{{0, false}, {1, true}, {13, true}, {14, false}}) {
    EXPECT_EQ(blockRuleAllowed(days), allowed) << days;
  }
  EXPECT_GT(kNoBlockLimit, kLongestBlockRule) << "no rule a block may name reaches the no-limit";
  struct Case {
    WeekendRule rule;
    bool allowed;
  };
  for (const Case& c : std::vector<Case>{{{1, 1}, true},
                                         {{1, 52}, true},
                                         {{52, 52}, true},
                                         {{0, 4}, false},
                                         {{5, 4}, false},
                                         {{1, 53}, false}}) {
    EXPECT_EQ(weekendRuleAllowed(c.rule), c.allowed) << weekendRuleText(c.rule);
  }
}

TEST(LabourRules, RulesNoAnswerCanTakeAreInternalErrors) {
  const auto with = [](auto change) {
    LabourRules rules;
    change(rules);
    return rules;
  };
  EXPECT_NO_THROW(checkRules(kDefaultRules));
  EXPECT_THROW(checkRules(with([](LabourRules& r) { r.blocks.maxWorkDays = 0; })), InternalError);
  EXPECT_THROW(checkRules(with([](LabourRules& r) { r.blocks.minDaysOff = 0; })), InternalError);
  EXPECT_THROW(checkRules(with([](LabourRules& r) { r.weekendsOff = {3, 2}; })), InternalError);
}

// Leaving a rule out makes it bind nothing, and only the work-stretch limit
// binds by default.
TEST(LabourRules, ARuleLeftOutNoLongerBinds) {
  LabourRules all;
  all.blocks = {2, 5, 2, 4};
  all.weekendsOff = {1, 3};
  ASSERT_EQ(rulesThatBind(all).size(), 5u);
  for (LabourRule rule : kEveryRule) {
    const std::vector<LabourRule> left = rulesThatBind(without(all, rule));
    const bool stillBinds = std::find(left.begin(), left.end(), rule) != left.end();
    EXPECT_EQ(stillBinds, rule == LabourRule::MaxWorkDays) << ruleKey(rule);
  }
  EXPECT_EQ(rulesThatBind(kDefaultRules), std::vector<LabourRule>{LabourRule::MaxWorkDays});
  EXPECT_FALSE(kDefaultRules.beyondWorkStretch());
  EXPECT_TRUE(all.beyondWorkStretch());
}

// A rule's key in the formats is its option written in camel case: the two
// tables of names cannot drift apart.
TEST(LabourRules, KeysAreTheOptionsInCamelCase) {
  for (LabourRule rule : kEveryRule) {
    std::string camel;
    bool upper = false;
    for (const char* c = ruleOption(rule); *c != '\0'; ++c) {
      if (*c == '-') {
        upper = true;
        continue;
      }
      camel += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
      upper = false;
    }
    EXPECT_EQ(ruleKey(rule), camel);
  }
  EXPECT_EQ(weekendRuleText({1, 4}), "1/4");
}

// Junctions of one kind make one block of their joined length; of two kinds,
// two whole blocks, each within the bounds of its own kind.
TEST(BlockChecks, JunctionsJoinBlocksOfOneKind) {
  const BlockRules rules{2, 5, 2, 3};
  struct Case {
    DayBlock end, start;
    bool meets;
  };
  for (const Case& c : std::vector<Case>{
           {{true, 2}, {true, 3}, true},    // five work days
           {{true, 3}, {true, 3}, false},   // six
           {{true, 1}, {false, 2}, false},  // a work stretch of one day
           {{true, 2}, {false, 2}, true},
           {{false, 1}, {false, 1}, true},   // two days off together
           {{false, 2}, {false, 2}, false},  // four
           {{false, 3}, {true, 5}, true},
       }) {
    EXPECT_EQ(junctionMeetsRules(c.end, c.start, rules), c.meets)
        << c.end.work << c.end.days << " then " << c.start.work << c.start.days;
  }
}

// A line's inner blocks meet the rules exactly when the faults of the line
// name none of them, for every pattern under rules of every size.
TEST(BlockChecks, InnerBlocksMeetTheRulesWhenNoInnerFaultIsFound) {
  for (int offDays : {2, 3}) {
    for (int min = 1; min <= 3; ++min) {
      for (int max = min; max <= 5; ++max) {
        const BlockRules rules{min, max, min, max};
        for (int code : pattern_codes::all(offDays)) {
          const Count one = 1;
          bool innerFault = false;
          for (const FaultyLine& f : faultyLinesOf({&code, 1}, {&one, 1}, rules)) {
            innerFault = innerFault || (f.fault != LineFault::StartJoinsNoLine &&
                                        f.fault != LineFault::EndJoinsNoLine);
          }
          EXPECT_EQ(innerBlocksMeetRules(lineShapeOf(code), rules), !innerFault)
              << code << " under " << min << ".." << max;
        }
      }
    }
  }
}

// The window told from the places of the weekend-off lines, as the rotation
// builds its orders, and counted line by line, as the walk checks them.
TEST(WeekendWindow, PlacesAndCountsAgree) {
  std::mt19937 rng(20270104u);
  const auto codes = pattern_codes::all(3);
  for (int i = 0; i < 2000; ++i) {
    std::vector<int> cycle(1 + rng() % 12);
    for (int& code : cycle) code = codes[rng() % codes.size()];
    std::vector<long> places;
    for (std::size_t k = 0; k < cycle.size(); ++k) {
      if (pattern_codes::weekendOff(cycle[k])) places.push_back(static_cast<long>(k));
    }
    const int weeks = 1 + static_cast<int>(rng() % 8);
    const WeekendRule rule{1 + static_cast<int>(rng() % static_cast<unsigned>(weeks)), weeks};
    EXPECT_EQ(windowsHold(places, static_cast<long>(cycle.size()), rule),
              fewestWeekendsInWindow(cycle, weeks) >= rule.weekends)
        << i;
  }
  EXPECT_TRUE(windowsHold({}, 3, {})) << "no rule: every window holds";
}

// Two five-day lines with the weekend off, then one with Mo and Tu off: its
// We..Su and the next Mo..Fr make ten work days, the weekend and Mo, Tu four
// days off, and a window of two lines holds one weekend off at worst.
TEST(CycleCheck, TheShortfallIsWhatTheFiguresMiss) {
  const std::vector<int> cycle{67, 67, 12};
  const CycleFigures f = walkCycle(cycle, 2);
  EXPECT_EQ(f.longestWork, 10);
  EXPECT_EQ(f.shortestWork, 5);
  EXPECT_EQ(f.longestOff, 4);
  EXPECT_EQ(f.shortestOff, 2);
  EXPECT_EQ(f.fewestWeekendsOff, 1);
  LabourRules rules;
  rules.blocks = {1, 6, 3, kNoBlockLimit};
  rules.weekendsOff = {2, 2};
  const CycleShortfall s = shortfallOf(f, rules);
  EXPECT_EQ(s.workDaysOver, 4);
  EXPECT_EQ(s.daysOffUnder, 1);
  EXPECT_EQ(s.weekendsShort, 1);
  EXPECT_FALSE(meetsRules(f, rules));
  EXPECT_TRUE(meetsRules(
      f, without(without(without(rules, LabourRule::MaxWorkDays), LabourRule::MinDaysOff),
                 LabourRule::WeekendsOff)));
}

}  // namespace

}  // namespace planning
