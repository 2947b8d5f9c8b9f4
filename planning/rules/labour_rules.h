#pragma once

#include <vector>

// The rules of a labour agreement that the planner's answers must meet: what
// they are, the bounds a rule may name, the rules one by one (each of which
// can be left out), and the check that a set of rules is one the planner can
// take. The checks of the days themselves are block_checks.h (a block, a
// junction, a line), weekend_window.h (the weekend rule) and cycle_check.h
// (a whole cycle); their names are rule_names.h.
//
//   LabourRules rules;
//   rules.weekendsOff = {1, 4};  // a weekend off in every four weeks
//   rules.blocks.minWorkDays = 4;

namespace planning {

// The longest block a rule may name: beyond it no rule bites.
inline constexpr int kLongestBlockRule = 13;

// The longest span of weeks a weekend rule may name: a year.
inline constexpr int kLongestWeekendWindow = 52;

// The most days a block may be long when no rule limits it: one more than
// any rule may name, and beyond any stretch of work or of days off that two
// lines of a roster can make.
inline constexpr int kNoBlockLimit = kLongestBlockRule + 1;

// Every operator has Saturday and Sunday both off in at least `weekends` of
// any `weeks` consecutive weeks (1 <= weekends <= weeks <= 52); not given
// while weeks is 0.
struct WeekendRule {
  int weekends = 0;
  int weeks = 0;

  bool given() const { return weeks > 0; }
};

// Lengths of consecutive days, each followed through the week's end into
// the next line of a rotation: every stretch of work days and every block of
// days off within its bounds. The defaults are the rotation's own: no work
// stretch over six days, no other bound.
struct BlockRules {
  int minWorkDays = 1;
  int maxWorkDays = 6;
  int minDaysOff = 1;
  int maxDaysOff = kNoBlockLimit;
};

struct LabourRules {
  WeekendRule weekendsOff;
  BlockRules blocks;

  // Whether any rule is given beyond the work-stretch limit of every
  // rotation.
  bool beyondWorkStretch() const {
    return weekendsOff.given() || blocks.minWorkDays > 1 || blocks.minDaysOff > 1 ||
           blocks.maxDaysOff < kNoBlockLimit;
  }
};

// The rules when none is given: the work-stretch limit of six days alone.
inline constexpr LabourRules kDefaultRules{};

// Whether a block rule may name this many days: 1..kLongestBlockRule.
bool blockRuleAllowed(int days);

// Whether a weekend rule may be given so: 1 <= weekends <= weeks <=
// kLongestWeekendWindow.
bool weekendRuleAllowed(const WeekendRule& rule);

// Refuses, as an InternalError, rules no answer can be worked out under: a
// work-stretch limit or another block bound of no days, or a weekend rule of
// more weekends than weeks (or none).
void checkRules(const LabourRules& rules);

// The rules one by one, each of which can be left out.
enum class LabourRule {
  MinWorkDays,
  MaxWorkDays,
  MinDaysOff,
  MaxDaysOff,
  WeekendsOff,
};

// The rules that bind, in the order of LabourRule: the work-stretch limit
// always, the others when they bound anything (a minimum over 1, a maximum of
// days off under kNoBlockLimit, a weekend rule).
std::vector<LabourRule> rulesThatBind(const LabourRules& rules);

// The rules with one of them left out.
LabourRules without(LabourRules rules, LabourRule rule);

// The rules with another work-stretch limit.
LabourRules withWorkStretchLimit(LabourRules rules, int maxWorkDays);

}  // namespace planning
