#include "batch/formats/rules_text.h"

#include <vector>

#include "core/calc_state.h"

namespace batch {

namespace {

std::string days(int n) {
  return std::to_string(n) + (n == 1 ? " day" : " days");
}

// The rule as a planner says it.
std::string ruleInWords(planning::LabourRule rule, const planning::LabourRules& rules) {
  const planning::BlockRules& b = rules.blocks;
  switch (rule) {
    case planning::LabourRule::MinWorkDays:
      return "work stretches of at least " + days(b.minWorkDays);
    case planning::LabourRule::MaxWorkDays:
      return "work stretches of at most " + days(b.maxWorkDays);
    case planning::LabourRule::MinDaysOff:
      return "at least " + days(b.minDaysOff) + " off together";
    case planning::LabourRule::MaxDaysOff:
      return "at most " + days(b.maxDaysOff) + " off together";
    case planning::LabourRule::WeekendsOff:
      return "at least " + std::to_string(rules.weekendsOff.weekends) +
             (rules.weekendsOff.weekends == 1 ? " weekend" : " weekends") + " off in any " +
             std::to_string(rules.weekendsOff.weeks) + " weeks";
  }
  return {};
}

std::string_view faultInWords(planning::LineFault fault) {
  switch (fault) {
    case planning::LineFault::InnerWorkTooLong:
      return "a work stretch between its days off too long";
    case planning::LineFault::InnerWorkTooShort:
      return "a work stretch between its days off too short";
    case planning::LineFault::InnerOffTooLong:
      return "days off between its work days too many";
    case planning::LineFault::InnerOffTooShort:
      return "days off between its work days too few";
    case planning::LineFault::StartJoinsNoLine:
      return "no other line of the week may come before it";
    case planning::LineFault::EndJoinsNoLine:
      return "no other line of the week may come after it";
  }
  return {};
}

// "a, b and c".
std::string listed(const std::vector<std::string>& parts, std::string_view last) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += i + 1 == parts.size() ? std::string(" ") + std::string(last) + " " : ", ";
    text += parts[i];
  }
  return text;
}

// Which rules stand in the way: those without which an order exists.
std::string conflictSentences(const planning::Rotation& r, const planning::LabourRules& rules) {
  std::vector<std::string> freeing, unknown;
  for (const planning::RuleConflict& c : r.withoutRule) {
    if (c.withoutIt == planning::OrderVerdict::Feasible)
      freeing.push_back(ruleInWords(c.rule, rules));
    if (c.withoutIt == planning::OrderVerdict::NoneFound)
      unknown.push_back(ruleInWords(c.rule, rules));
  }
  std::string text;
  if (!freeing.empty()) {
    text += " An order exists without the rule of " + listed(freeing, "or without that of") + ".";
  }
  if (!unknown.empty()) {
    text += " Without the rule of " + listed(unknown, "or of") + " an order was not found either.";
  }
  if (freeing.empty() && unknown.empty()) {
    text += " Leaving out any one rule does not help: they stand in the way together.";
  }
  return text;
}

std::string shortfallSentence(const planning::Rotation& r, const planning::LabourRules& rules) {
  const planning::CycleShortfall& s = r.shortfall;
  std::vector<std::string> parts;
  if (s.workDaysOver > 0)
    parts.push_back("its longest work stretch " + days(s.workDaysOver) + " over");
  if (s.workDaysUnder > 0) {
    parts.push_back("its shortest work stretch " + days(s.workDaysUnder) + " under");
  }
  if (s.daysOffOver > 0) parts.push_back("its longest days off " + days(s.daysOffOver) + " over");
  if (s.daysOffUnder > 0)
    parts.push_back("its shortest days off " + days(s.daysOffUnder) + " under");
  if (s.weekendsShort > 0) {
    parts.push_back("its worst " + std::to_string(rules.weekendsOff.weeks) + " weeks " +
                    std::to_string(s.weekendsShort) +
                    (s.weekendsShort == 1 ? " weekend off short" : " weekends off short"));
  }
  if (parts.empty()) return {};
  return " It falls short by " + listed(parts, "and") + ".";
}

// The lines whose own days break a rule, each pattern once with its faults.
std::string faultySentence(const planning::Rotation& r, const PatternNames& names) {
  std::vector<std::string> parts;
  for (std::size_t i = 0; i < r.faultyLines.size(); ++i) {
    const int code = r.faultyLines[i].code;
    bool seen = false;
    for (std::size_t j = 0; j < i; ++j) seen = seen || r.faultyLines[j].code == code;
    if (seen) continue;
    std::string faults;
    for (const planning::FaultyLine& line : r.faultyLines) {
      if (line.code != code) continue;
      if (!faults.empty()) faults += "; ";
      faults += faultInWords(line.fault);
    }
    parts.push_back(names.textOf(code) + " (" + faults + ")");
  }
  if (parts.empty()) return {};
  return "Lines whose own days break a rule: " + listed(parts, "and") + ".";
}

}  // namespace

std::string_view verdictKey(planning::OrderVerdict verdict) {
  switch (verdict) {
    case planning::OrderVerdict::Feasible:
      return "feasible";
    case planning::OrderVerdict::ProvenNone:
      return "noneExists";
    case planning::OrderVerdict::NoneFound:
      return "noneFound";
  }
  return {};
}

bool rotationHasRuleVerdict(const planning::Rotation& r) {
  return r.withoutRule.size() > 1;
}

std::string faultyLinesSentence(const planning::Rotation& r, const PatternNames& names) {
  return faultySentence(r, names);
}

std::string rotationVerdictSentences(const planning::Rotation& r,
                                     const planning::LabourRules& rules,
                                     const PatternNames& names) {
  std::vector<std::string> asked;
  for (const planning::RuleConflict& c : r.withoutRule) asked.push_back(ruleInWords(c.rule, rules));
  std::string text;
  switch (r.verdict) {
    case planning::OrderVerdict::Feasible:
      text = "This order meets every rule: " + listed(asked, "and") + ".";
      break;
    case planning::OrderVerdict::ProvenNone:
      text = "No order meets every rule (" + listed(asked, "and") + "), and that is proven." +
             conflictSentences(r, rules) + " The order given is the best one found." +
             shortfallSentence(r, rules);
      break;
    case planning::OrderVerdict::NoneFound:
      text = "No order was found that meets every rule (" + listed(asked, "and") +
             "), and none is not proven either: the order given is the best one found." +
             shortfallSentence(r, rules) + conflictSentences(r, rules);
      break;
  }
  if (r.verdict != planning::OrderVerdict::Feasible && r.smallestMaxWorkDays > 0) {
    text += " The smallest work-stretch limit at which an order meets the other rules is " +
            days(r.smallestMaxWorkDays) +
            (r.smallestMaxWorkDaysProven ? "." : " (a smaller one is not ruled out).");
  }
  const std::string faulty = faultySentence(r, names);
  return faulty.empty() ? text : text + " " + faulty;
}

namespace {

std::string runs(Count n) {
  return std::to_string(n) + (n == 1 ? " run" : " runs");
}

std::string splitRuns(Count n) {
  return std::to_string(n) + (n == 1 ? " split run" : " split runs");
}

}  // namespace

std::string weekendRuleSentences(const planning::WeekAnswer& a) {
  const planning::WeekendRule& rule = a.rules->weekendsOff;
  std::string text = "The rule of at least " + std::to_string(rule.weekends) +
                     (rule.weekends == 1 ? " weekend" : " weekends") + " off in any " +
                     std::to_string(rule.weeks) + " weeks asks " +
                     std::to_string(a.weekendsNeeded) + " of the " + runs(a.state->runCount) +
                     " to have Saturday and Sunday off. The exchange's lines have " +
                     std::to_string(a.weekendsOff) +
                     (a.exchangeMeetsWeekendRule ? ": the rule is met." : ": short of it.");
  if (a.weekendBest == nullptr) return text;
  if (a.weekendBest->reached) {
    text += " The best assignment below has " + std::to_string(a.weekendBest->weekendsOff) +
            " with " + splitRuns(a.weekendBest->best.splitRuns) + " (" +
            std::to_string(a.best->splitRuns) + " without the rule).";
  } else {
    text += " No assignment of these days off has " + std::to_string(a.weekendsNeeded) +
            ": the most is " + std::to_string(a.weekendBest->most) +
            ". The best assignment below is the one without the rule.";
  }
  return text;
}

std::string tradeOffSentence(const planning::WeekendTradeOff& t) {
  std::vector<std::string> corners;
  for (const planning::TradeOffPoint& p : t.corners) {
    corners.push_back(runs(p.weekendsOff) + ", " + splitRuns(p.splitRuns));
  }
  std::string text =
      "The fewest split runs for the runs with Saturday and Sunday off: " + listed(corners, "and") +
      ".";
  if (t.corners.size() > 1) text += " Between these they rise evenly.";
  return text;
}

std::string_view noCoverSentence() {
  return "No number of runs covers every day within the weekend rule: a weekend off in every "
         "week leaves the weekend's work uncovered.";
}

}  // namespace batch
