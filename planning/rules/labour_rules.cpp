/*
 * Decides which labour rules are acceptable, which of them bind, and what a set looks like with
 * one rule relaxed. Relaxing a rule sets its bound to the value that rulesThatBind treats as no
 * bound. The work-stretch limit is the exception: it is listed even then. The functions that
 * change rules work on their own copy and return it, so the caller's set stays as it was.
 */
#include "planning/rules/labour_rules.h"

#include "core/fault.h"

namespace planning {

bool blockRuleAllowed(int days) {
  return days >= 1 && days <= kLongestBlockRule;
}

bool weekendRuleAllowed(const WeekendRule& rule) {
  return rule.weekends >= 1 && rule.weekends <= rule.weeks && rule.weeks <= kLongestWeekendWindow;
}

void checkRules(const LabourRules& rules) {
  const BlockRules& b = rules.blocks;
  if (b.maxWorkDays < 1) throw InternalError("a rotation needs a limit of at least one work day");
  if (b.minWorkDays < 1 || b.minDaysOff < 1 || b.maxDaysOff < 1)
    throw InternalError("a block bound of no days");
  const WeekendRule& w = rules.weekendsOff;
  if (w.given() && (w.weekends < 1 || w.weekends > w.weeks))
    throw InternalError("a weekend rule of more weekends than weeks");
}

std::vector<LabourRule> rulesThatBind(const LabourRules& rules) {
  std::vector<LabourRule> binding;
  const BlockRules& b = rules.blocks;
  // A minimum of 1 bounds nothing, as every block has at least one day.
  if (b.minWorkDays > 1) binding.push_back(LabourRule::MinWorkDays);
  binding.push_back(LabourRule::MaxWorkDays);
  if (b.minDaysOff > 1) binding.push_back(LabourRule::MinDaysOff);
  if (b.maxDaysOff < kNoBlockLimit) binding.push_back(LabourRule::MaxDaysOff);
  if (rules.weekendsOff.given()) binding.push_back(LabourRule::WeekendsOff);
  return binding;
}

LabourRules without(LabourRules rules, LabourRule rule) {
  switch (rule) {
    case LabourRule::MinWorkDays:
      rules.blocks.minWorkDays = 1;
      break;
    case LabourRule::MaxWorkDays:
      // A line has at least one day of each kind, so two lines join to at most 6 + 6 = 12 days,
      // below this value of 14.
      rules.blocks.maxWorkDays = kNoBlockLimit;
      break;
    case LabourRule::MinDaysOff:
      rules.blocks.minDaysOff = 1;
      break;
    case LabourRule::MaxDaysOff:
      rules.blocks.maxDaysOff = kNoBlockLimit;
      break;
    case LabourRule::WeekendsOff:
      // Sets weeks to 0, which makes given() false.
      rules.weekendsOff = {};
      break;
  }
  return rules;
}

LabourRules withWorkStretchLimit(LabourRules rules, int maxWorkDays) {
  rules.blocks.maxWorkDays = maxWorkDays;
  return rules;
}

}  // namespace planning
