/*
 * Maps rules and line faults to their fixed keys, and writes a weekend rule as text. The keys are
 * views of string literals, so they stay valid for the whole run and callers need not copy them.
 */
#include "planning/rules/rule_names.h"

namespace planning {

std::string_view ruleKey(LabourRule rule) {
  switch (rule) {
    case LabourRule::MinWorkDays:
      return "minWorkDays";
    case LabourRule::MaxWorkDays:
      return "maxWorkDays";
    case LabourRule::MinDaysOff:
      return "minDaysOff";
    case LabourRule::MaxDaysOff:
      return "maxDaysOff";
    case LabourRule::WeekendsOff:
      return "weekendsOff";
  }
  // Reached only by a value that is none of the enumerators; the result is then an empty view.
  return {};
}

std::string_view faultKey(LineFault fault) {
  switch (fault) {
    case LineFault::InnerWorkTooLong:
      return "innerWorkTooLong";
    case LineFault::InnerWorkTooShort:
      return "innerWorkTooShort";
    case LineFault::InnerOffTooLong:
      return "innerOffTooLong";
    case LineFault::InnerOffTooShort:
      return "innerOffTooShort";
    case LineFault::StartJoinsNoLine:
      return "startJoinsNoLine";
    case LineFault::EndJoinsNoLine:
      return "endJoinsNoLine";
  }
  return {};
}

std::string weekendRuleText(const WeekendRule& rule) {
  // Does not look at given(): a rule left at its defaults comes out as "0/0".
  return std::to_string(rule.weekends) + "/" + std::to_string(rule.weeks);
}

}  // namespace planning
