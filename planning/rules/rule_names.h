#pragma once

#include <string>
#include <string_view>

#include "planning/rules/block_checks.h"
#include "planning/rules/labour_rules.h"

// The names of the labour rules, the same for the command line and every
// format: each rule's key in the machine-readable formats ("maxWorkDays")
// and its option ("max-work-days"), the keys of the faults of a line, and a
// weekend rule as it is written ("1/4").

namespace planning {

// "minWorkDays", "maxWorkDays", "minDaysOff", "maxDaysOff" or "weekendsOff".
std::string_view ruleKey(LabourRule rule);

// The option that gives the rule: "min-work-days", "max-work-days",
// "min-days-off", "max-days-off" or "weekends-off".
constexpr const char* ruleOption(LabourRule rule) {
  switch (rule) {
    case LabourRule::MinWorkDays:
      return "min-work-days";
    case LabourRule::MaxWorkDays:
      return "max-work-days";
    case LabourRule::MinDaysOff:
      return "min-days-off";
    case LabourRule::MaxDaysOff:
      return "max-days-off";
    case LabourRule::WeekendsOff:
      return "weekends-off";
  }
  return "";
}

// "innerWorkTooLong" and the like.
std::string_view faultKey(LineFault fault);

// A weekend rule as given: "1/4".
std::string weekendRuleText(const WeekendRule& rule);

}  // namespace planning
