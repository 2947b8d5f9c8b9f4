/*
 * Puts the findings of the planning into English sentences: the verdict on a rotation's order, the
 * weekend figures, and the rosters and covers that meet the rules. Small helpers give phrases for
 * rules, faults and counts, and the larger functions join them into paragraphs without line
 * breaks, which the caller wraps. Follow-up sentences start with a blank so that they can be
 * appended directly, and are empty when there is nothing to say. The wording keeps a proven "none"
 * apart from a search that ended without a result, and changes must keep that difference.
 */
#include "batch/formats/rules_text.h"

#include <vector>

#include "core/calc_state.h"

namespace batch {

namespace {

// Only 1 takes the singular, so 0 reads "0 days".
std::string days(int n) {
  return std::to_string(n) + (n == 1 ? " day" : " days");
}

// The rule as a planner says it.
std::string ruleInWords(planning::LabourRule rule, const planning::LabourRules& rules) {
  const planning::BlockRules& b = rules.blocks;
  // The phrases have to fit two places: after "the rule of" in the conflict sentences and as items
  // of a list. A value outside the cases gives an empty text.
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

// Phrases without capital or full stop, since faultySentence sets them in brackets behind a
// pattern and joins several with semicolons.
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
    // The joiner goes before the final part only, with commas between the earlier ones. Three
    // rules with "or without that of" read "X, Y or without that of Z"; a single part stands alone
    // and an empty list gives an empty text.
    if (i > 0) text += i + 1 == parts.size() ? std::string(" ") + std::string(last) + " " : ", ";
    text += parts[i];
  }
  return text;
}

// The rules that bind, in words, in the order of LabourRule.
std::vector<std::string> rulesInWords(const planning::LabourRules& rules) {
  std::vector<std::string> words;
  // The order comes from rulesThatBind, and rules that do not bind are absent.
  for (planning::LabourRule rule : planning::rulesThatBind(rules))
    words.push_back(ruleInWords(rule, rules));
  return words;
}

// Which rules stand in the way: those without which an order exists.
std::string conflictSentences(const planning::Rotation& r, const planning::LabourRules& rules) {
  // Sorts the rules by what happens when one is left out: freeing holds those whose absence lets
  // an order exist, unknown those where the search found none without proving it. A rule whose
  // absence is proven not to help goes into neither list.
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
    text += " Without the rule of " + listed(unknown, "or of") +
            " an order was not found either (nor ruled out).";
  }
  // With both lists empty, each rule left out alone was proven not to help, so the rules block the
  // order jointly. An empty withoutRule would end here too, which is why the report asks
  // rotationHasRuleVerdict first.
  if (freeing.empty() && unknown.empty()) {
    text += " Leaving out any one rule does not help: they stand in the way together.";
  }
  return text;
}

// Where an order falls short of the rules, each rule it breaks with how
// far at its worst.
std::string shortfallSentence(const planning::Rotation& r, const planning::LabourRules& rules) {
  // Each figure is the distance from its rule and counts only above zero. With workDaysOver 2 and
  // weekendsShort 1 under a rule over 4 weeks the text is "a work stretch 2 days too long and 1
  // weekend off too few in 4 weeks in a row".
  const planning::CycleShortfall& s = r.shortfall;
  std::vector<std::string> parts;
  if (s.workDaysOver > 0) parts.push_back("a work stretch " + days(s.workDaysOver) + " too long");
  if (s.workDaysUnder > 0)
    parts.push_back("a work stretch " + days(s.workDaysUnder) + " too short");
  if (s.daysOffOver > 0) parts.push_back("days off together " + days(s.daysOffOver) + " too many");
  if (s.daysOffUnder > 0) parts.push_back("days off together " + days(s.daysOffUnder) + " too few");
  if (s.weekendsShort > 0) {
    parts.push_back(std::to_string(s.weekendsShort) +
                    (s.weekendsShort == 1 ? " weekend off" : " weekends off") + " too few in " +
                    std::to_string(rules.weekendsOff.weeks) + " weeks in a row");
  }
  // An order that breaks nothing yields no text, so callers can append the result without a test.
  if (parts.empty()) return {};
  return " Where it falls short: " + listed(parts, "and") + ".";
}

// The lines whose own days break a rule, each pattern once with its faults.
std::string faultySentence(const planning::Rotation& r, const PatternNames& names) {
  std::vector<std::string> parts;
  for (std::size_t i = 0; i < r.faultyLines.size(); ++i) {
    const int code = r.faultyLines[i].code;
    bool seen = false;
    // Looks back over the earlier entries, so a pattern is handled at its first appearance, where
    // the loop below gathers all its faults. Entries P, Q, P give two parts: P with both of its
    // faults, then Q with one.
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

// Fixed keys, not prose, so their spelling matters to whatever reads them. Proven absence is
// "noneExists" and an unsuccessful search "noneFound".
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
  // withoutRule has an entry for each rule asked of the order. A single entry does not count as a
  // verdict, because the report then covers the work-stretch limit with its own lines.
  return r.withoutRule.size() > 1;
}

// Gives the faulty lines by themselves, for a rotation whose verdict is not put into words.
std::string faultyLinesSentence(const planning::Rotation& r, const PatternNames& names) {
  return faultySentence(r, names);
}

std::string rotationVerdictSentences(const planning::Rotation& r,
                                     const planning::LabourRules& rules,
                                     const planning::AgreementFindings& findings,
                                     const PatternNames& names) {
  // The rules asked are read from the conflict entries, not from the rules themselves, so the list
  // names exactly those that were tested by leaving them out.
  std::vector<std::string> asked;
  for (const planning::RuleConflict& c : r.withoutRule) asked.push_back(ruleInWords(c.rule, rules));
  const planning::RotationLines lines = findings.lines;
  const std::string these = lines == planning::RotationLines::Best ? "the best assignment's lines"
                            : lines == planning::RotationLines::Cover ? "the cover's lines"
                                                                      : "these lines";
  std::string text;
  if (r.verdict == planning::OrderVerdict::ProvenNone && lines == planning::RotationLines::Best &&
      findings.roster != nullptr && findings.roster->outcome == planning::RosterOutcome::None) {
    // The roster's sentences after these say it of the week, with the rules
    // and what stands in the way.
    text = "No order of " + these +
           " meets every rule, and that is proven. The order given is "
           "the best one found." +
           shortfallSentence(r, rules);
    const std::string faulty = faultySentence(r, names);
    return faulty.empty() ? text : text + " " + faulty;
  }
  // "Where it falls short" refers to the order given, so the shortfall directly follows the
  // sentence about that order in both failing cases. The conflicts come right after the proof in
  // one case and last in the other.
  switch (r.verdict) {
    case planning::OrderVerdict::Feasible:
      text = "This order meets every rule: " + listed(asked, "and") + ".";
      break;
    case planning::OrderVerdict::ProvenNone:
      text = "No order of " + these + " meets every rule (" + listed(asked, "and") +
             "), and that is proven." + conflictSentences(r, rules) +
             " The order given is the best one found." + shortfallSentence(r, rules);
      break;
    case planning::OrderVerdict::NoneFound:
      text = "No order of " + these + " that meets every rule (" + listed(asked, "and") +
             ") was found within the search's bound, and it is not proven that none exists. "
             "The order given is the best one found." +
             shortfallSentence(r, rules) + conflictSentences(r, rules);
      break;
  }
  // Zero means that no such limit is known, and a feasible order needs none. A limit of 6 without
  // proof reads "is 6 days (a smaller one is not ruled out)."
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

// Expects a rule that was given, which the page checks before the call. It compares the exchange's
// weekend-off runs with the number needed and then, if there is one, the assignment made with the
// rule in mind.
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
  // When the rule was reached, both split figures are given, so the reader sees its price: "with 3
  // split runs (1 without the rule)". This reads a.best, which must therefore be set whenever
  // weekendBest is.
  if (a.weekendBest->reached) {
    text += " The best assignment below has " + std::to_string(a.weekendBest->weekendsOff) +
            " with " + splitRuns(a.weekendBest->best.splitRuns) + " (" +
            std::to_string(a.best->splitRuns) + " without the rule).";
  } else {
    // Here the needed number is out of reach, so the text gives the most that can be had and says
    // that the assignment printed further down ignores the rule.
    text += " No assignment of these days off has " + std::to_string(a.weekendsNeeded) +
            ": the most is " + std::to_string(a.weekendBest->most) +
            ". The best assignment below is the one without the rule.";
  }
  return text;
}

// Each corner pairs a number of weekend-off runs with the fewest split runs for it. Corners (2, 0)
// and (5, 3) read "2 runs, 0 split runs and 5 runs, 3 split runs".
std::string tradeOffSentence(const planning::WeekendTradeOff& t) {
  std::vector<std::string> corners;
  for (const planning::TradeOffPoint& p : t.corners) {
    corners.push_back(runs(p.weekendsOff) + ", " + splitRuns(p.splitRuns));
  }
  std::string text =
      "The fewest split runs for the runs with Saturday and Sunday off: " + listed(corners, "and") +
      ".";
  // A single corner has nothing between it and another, so the remark is dropped.
  if (t.corners.size() > 1) text += " Between these they rise evenly.";
  return text;
}

std::string_view noCoverSentence() {
  return "No number of runs covers every day within the weekend rule: a weekend off in every "
         "week leaves the weekend's work uncovered.";
}

namespace {

// What stands in the way of a roster: the rules without which one exists
// (or is not ruled out), and the least work-stretch limit.
std::string rosterConflictSentences(const planning::AgreementConflicts& c,
                                    const planning::LabourRules& rules, std::string_view what) {
  // Works like conflictSentences, but about whether a roster exists at all and not about the order
  // of given lines. Rules whose absence is proven not to help are again in neither list.
  std::vector<std::string> freeing, unknown;
  for (const planning::RosterWithout& w : c.withoutRule) {
    if (w.outcome == planning::RosterOutcome::Found) freeing.push_back(ruleInWords(w.rule, rules));
    if (w.outcome == planning::RosterOutcome::Unsettled)
      unknown.push_back(ruleInWords(w.rule, rules));
  }
  std::string text;
  if (!freeing.empty()) {
    text += " " + std::string(what) + " exists without the rule of " +
            listed(freeing, "or without that of") + ".";
  }
  if (!unknown.empty()) {
    text += " Without the rule of " + listed(unknown, "or of") + " one is not ruled out either.";
  }
  if (freeing.empty() && unknown.empty()) {
    text += " Leaving out any one rule does not help: they stand in the way together.";
  }
  // Three outcomes: a positive limit is named, with a reservation when it is not proven the least;
  // zero with proof means that no limit helps; zero without proof says nothing, because nothing is
  // known.
  if (c.smallestMaxWorkDays > 0) {
    text += " The least work-stretch limit at which " +
            std::string(what == "A roster" ? "a roster" : "such a cover") + " exists is " +
            days(c.smallestMaxWorkDays) +
            (c.smallestMaxWorkDaysProven ? "." : " (a smaller one is not ruled out).");
  } else if (c.smallestMaxWorkDaysProven) {
    text += " No work-stretch limit would let one exist.";
  }
  return text;
}

// Spare figures of 0, 2, 0, 0, 1, 0, 0 give the names of the second and fifth day with 2 and 1,
// joined by "and". When no day has anything to spare the text is "none", so the sentence around it
// stays whole.
std::string spareText(const std::array<Count, 7>& spare, const CalcState& s) {
  std::vector<std::string> parts;
  for (int d = 1; d <= 7; ++d) {
    if (spare[static_cast<std::size_t>(d - 1)] > 0)
      parts.push_back(s.DayName[d] + " " + std::to_string(spare[static_cast<std::size_t>(d - 1)]));
  }
  return parts.empty() ? std::string("none") : listed(parts, "and");
}

// Completes "bounded by" in the cover's sentence, naming what keeps the number of runs from being
// smaller.
std::string_view boundInWords(planning::CoverBound b) {
  switch (b) {
    case planning::CoverBound::Work:
      return "the work itself";
    case planning::CoverBound::Weekends:
      return "the weekend rule's weekends off";
    case planning::CoverBound::Blocks:
      return "the block rules and the order of the weekends off";
  }
  return {};
}

}  // namespace

std::string agreementCoverSentences(const planning::AgreementCover& c,
                                    const planning::LabourRules& rules, const CalcState& s) {
  switch (c.outcome) {
    case planning::RosterOutcome::Found:
      // The sentence claims the minimum: for 12 runs it also says that no roster of 11 does. Found
      // must therefore stand for a proven least count, while rankProven qualifies just the number
      // of split runs.
      return "The agreement needs " + runs(c.runCount) + ": a roster of " + runs(c.runCount) +
             " covers every day and meets every rule, and no roster of " + runs(c.runCount - 1) +
             " does (bounded by " + std::string(boundInWords(c.boundBy)) +
             "). Its spare cover: " + spareText(c.spare, s) + "; " + splitRuns(c.roster.splitRuns) +
             (c.roster.rankProven ? "." : " (the fewest found, fewer not ruled out).");
    case planning::RosterOutcome::None:
      // searchedUpTo is inclusive here: 20 means that rosters of 20 runs and fewer are ruled out.
      // The brackets around the choice let the conflict sentences follow either wording.
      return (c.noneAtAnyCount
                  ? std::string("No number of runs gives a roster that covers every day and meets "
                                "every rule, and that is proven.")
                  : "No roster of up to " + runs(c.searchedUpTo) +
                        " covers every day and meets every rule, and that is proven.") +
             rosterConflictSentences(c.conflicts, rules, "Such a cover");
    case planning::RosterOutcome::Unsettled:
      // Here searchedUpTo is exclusive: 20 means that fewer than 20 runs are ruled out, while 20
      // itself is still open.
      return "Whether a roster covers every day and meets every rule is not settled within the "
             "search's bound: "
             "none has fewer than " +
             runs(c.searchedUpTo) + "." +
             rosterConflictSentences(c.conflicts, rules, "Such a cover");
  }
  return {};
}

std::string rosterSentences(const planning::AgreementFindings& f,
                            const planning::LabourRules& rules, Count runCount) {
  // Without a roster search there is nothing to report, and the empty text makes the rotation
  // report skip the paragraph.
  if (f.roster == nullptr) return {};
  const planning::AgreementRoster& r = *f.roster;
  const std::string ofRuns = "the week's " + runs(runCount);
  switch (r.outcome) {
    case planning::RosterOutcome::Found:
      // With RotationLines::Roster the lines printed above are this very roster, so it is
      // described and compared with the best assignment: an extraSplitRuns of 0 reads "no more
      // than", 2 reads "2 more than". Otherwise the roster is not on show and the text merely says
      // that it exists.
      if (f.lines == planning::RotationLines::Roster) {
        return "The best assignment's lines go round in no order that meets every rule; these "
               "lines are "
               "a roster of " +
               ofRuns +
               " with other days off, chosen with the rules: " + splitRuns(r.roster.splitRuns) +
               ", " +
               (r.extraSplitRuns == 0 ? std::string("no more")
                                      : std::to_string(r.extraSplitRuns) + " more") +
               " than the best assignment has" +
               (r.roster.rankProven ? "." : " (the fewest found, fewer not ruled out).");
      }
      return "Another roster of " + ofRuns +
             ", with other days off, meets every rule (--best gives the one "
             "with the fewest split runs).";
    case planning::RosterOutcome::None:
      // Without --best the rotation's lines are the exchange's: no other
      // roster of the week does better; with it, the week has none.
      if (f.lines == planning::RotationLines::Exchange) {
        // "Either" leans on the verdict printed before, which has already listed the rules for the
        // exchange's lines, so they are not repeated.
        return "No other roster of these " + runs(runCount) +
               " meets every rule either, whatever their days off as the week gives them, and "
               "that is proven." +
               rosterConflictSentences(r.conflicts, rules, "A roster");
      }
      // Lists the rules in full because the short form in rotationVerdictSentences leaves them out
      // when the best assignment's lines have no order and this outcome is None. The two texts
      // depend on each other and should be changed together.
      return "No roster of these " + runs(runCount) + " meets every rule (" +
             listed(rulesInWords(rules), "and") +
             "), whatever their days off as the week gives them, and that is proven." +
             rosterConflictSentences(r.conflicts, rules, "A roster");
    case planning::RosterOutcome::Unsettled:
      // Neither found nor ruled out, so the wording claims no proof. The conflict sentences still
      // follow, since leaving out a rule may have given a clear result.
      return "Whether another roster of " + ofRuns +
             " meets every rule is not settled within the search's "
             "bound." +
             rosterConflictSentences(r.conflicts, rules, "A roster");
  }
  return {};
}

std::string coverOrderSentences(const planning::AgreementFindings& f,
                                const planning::LabourRules& rules, const CalcState& s) {
  // An order that was not asked for must not be reported as missing; the empty text also keeps the
  // page from adding a blank line.
  if (!f.coverOrderAsked) return {};
  std::string text;
  switch (f.coverOrder) {
    // Returns at once, because a cover whose lines already go round within the rules needs no word
    // about another one.
    case planning::OrderVerdict::Feasible:
      return "The cover's lines go round in a rotation that meets the rules.";
    case planning::OrderVerdict::ProvenNone:
      text = "The cover's lines go round in no order that meets the rules, and that is proven.";
      break;
    case planning::OrderVerdict::NoneFound:
      text =
          "No order of the cover's lines that meets the rules was found within the search's bound.";
      break;
  }
  // The two failing verdicts arrive here. The cover sought under all the rules is added when there
  // is one, to say how many runs a workable roster takes or that none was found.
  if (f.cover != nullptr) {
    text += ' ';
    text += agreementCoverSentences(*f.cover, rules, s);
  }
  return text;
}

}  // namespace batch
