/*
 * Writes each week as one JSON object on a line of its own: a plain answer, a comparison of two
 * variants, or a rotation with its rules and verdicts. JsonWriter picks the kind of record, and
 * the functions above it append its parts straight to the output string. The shared key helpers
 * put a comma before the key, so the first field of each object is written as literal text and the
 * order of calls decides whether the JSON is valid. appendSource opens the record and leaves it
 * open; the function that called it adds the rest, the closing brace and the line feed.
 */
#include "batch/formats/json_format.h"

#include <string_view>

#include "batch/formats/agreement_json.h"
#include "batch/formats/json_fields.h"
#include "batch/formats/rules_text.h"
#include "batch/text/number_text.h"
#include "batch/text/quoted_text.h"
#include "core/calc_state.h"
#include "planning/assignment/roster_lines.h"

namespace batch {

namespace {

// A DayArray holds its days at 1 to 7, so slot 0 is skipped. A Week starts at 0 and goes through
// appendJsonWeek instead.
void appendDays(std::string& out, const DayArray& days) {
  out += '[';
  for (int d = 1; d <= 7; ++d) {
    if (d > 1) out += ',';
    appendNumber(out, days[d]);
  }
  out += ']';
}

// countOf receives the index into names, not the pattern's code; each caller maps it to its own
// table. Patterns without runs are left out, so counts of 3, 0 and 2 give two fields, and no runs
// at all give {}.
template <class CountOf>
void appendPatterns(std::string& out, const PatternNames& names, CountOf countOf) {
  out += '{';
  bool first = true;
  for (std::size_t i = 0; i < names.codes.size(); ++i) {
    const Count runs = countOf(i);
    if (runs <= 0) continue;
    // The index cannot decide on the comma, because the first patterns may have been skipped.
    if (!first) out += ',';
    first = false;
    appendJsonString(out, names.texts[i]);
    out += ':';
    appendNumber(out, runs);
  }
  out += '}';
}

// An assignment of the days off: its split figures, its weekend-off runs
// and its runs per pattern.
void appendAssignment(std::string& out, const PatternNames& names,
                      const planning::BestAssignment& a, Count weekendsOff) {
  out += "{\"splitRuns\":";
  appendNumber(out, a.splitRuns);
  appendJsonValue(out, "splitCount2", a.splitCount2);
  appendJsonValue(out, "weekendsOff", weekendsOff);
  appendJsonKey(out, "patterns");
  // An assignment counts its patterns in the order of names, so the index is used as it is.
  appendPatterns(out, names, [&](std::size_t i) { return a.patternCount[i]; });
  out += '}';
}

// The rules as given and the weekend rule's verdict: the weekend-off runs it
// asks, whether the exchange's lines have them and, with the best
// assignment, the most any assignment has and whether the best reaches them.
void appendWeekendRule(std::string& out, const planning::LabourRules& rules,
                       const planning::WeekAnswer& a) {
  // Starts with a comma, so at least one field must already stand in the object. It writes two
  // fields, rules and weekendRule, side by side.
  appendJsonKey(out, "rules");
  out += "{\"weekendsOff\":";
  appendJsonString(out, planning::weekendRuleText(rules.weekendsOff));
  out += "},\"weekendRule\":{\"needed\":";
  appendNumber(out, a.weekendsNeeded);
  appendJsonKey(out, "exchangeMeets");
  out += a.exchangeMeetsWeekendRule ? "true" : "false";
  // The last three fields appear together or not at all. The best assignment is read without a
  // null check, so weekendBest may be set only when best is set too.
  if (a.weekendBest != nullptr) {
    appendJsonValue(out, "most", a.weekendBest->most);
    appendJsonKey(out, "reached");
    out += a.weekendBest->reached ? "true" : "false";
    // Comes from best and not from weekendBest, so a reader can set it against the split runs of
    // the assignment under the rule.
    appendJsonValue(out, "splitRunsWithoutRule", a.best->splitRuns);
  }
  out += '}';
}

// The full cover: the fewest runs, their days off and spare cover per day,
// the weekend-off runs the rule asks of them, and their assignment; with a
// weekend rule whether its lines go round within the rules, and when not
// the agreement's cover.
void appendCover(std::string& out, const PatternNames& names, const planning::Cover& c,
                 const planning::AgreementFindings& f) {
  appendJsonKey(out, "cover");
  out += "{\"exists\":";
  out += c.exists ? "true" : "false";
  // Without a cover the object is just {"exists":false}, and a reader must test that field before
  // the others.
  if (c.exists) {
    appendJsonValue(out, "runCount", c.runCount);
    appendJsonKey(out, "offByDay");
    appendJsonWeek(out, c.offByDay);
    appendJsonKey(out, "spareByDay");
    appendJsonWeek(out, c.spare);
    appendJsonValue(out, "weekendsNeeded", c.weekendsNeeded);
    appendJsonKey(out, "assignment");
    appendAssignment(out, names, c.best, c.weekendsOff);
    // The verdict is written whenever the order was asked for, the agreement's cover only when
    // there is one, so "ordered" can stand without "agreement".
    if (f.coverOrderAsked) {
      appendJsonKey(out, "ordered");
      appendJsonString(out, verdictKey(f.coverOrder));
      if (f.cover != nullptr) appendAgreementCoverJson(out, "agreement", names, *f.cover);
    }
  }
  out += '}';
}

// The trade-off may be null, which leaves out its key; one without corners gives an empty array.
void appendExplain(std::string& out, const planning::Explanation& e,
                   const planning::WeekendTradeOff* tradeOff) {
  appendJsonKey(out, "explain");
  out += "{\"avoidable\":";
  appendNumber(out, e.avoidable());
  appendJsonValue(out, "unavoidable", e.bestSplitRuns);
  appendJsonValue(out, "searchedDistance", e.searchedDistance);
  appendJsonKey(out, "distance");
  // The distance has a meaning only when an alternative was found. Otherwise it is null, and
  // searchedDistance still tells how far the search went.
  if (e.alternativeCount > 0) {
    appendNumber(out, e.distance);
  } else {
    out += "null";
  }
  appendJsonKey(out, "alternatives");
  out += '[';
  // alternativeCount says how many entries are filled, so the loop goes by it and not by the size
  // of the container.
  for (int i = 0; i < e.alternativeCount; ++i) {
    const planning::NearWeek& w = e.alternatives[static_cast<std::size_t>(i)];
    if (i > 0) out += ',';
    // Both change and days are weeks with Monday first: the difference and the resulting week.
    out += "{\"change\":";
    appendJsonWeek(out, w.change);
    appendJsonKey(out, "days");
    appendJsonWeek(out, w.week);
    appendJsonValue(out, "runCount", w.runCount);
    appendJsonValue(out, "totalExtras", w.totalExtras);
    appendJsonValue(out, "bestSplitRuns", w.bestSplitRuns);
    out += '}';
  }
  out += ']';
  if (tradeOff != nullptr) {
    appendJsonKey(out, "weekendTradeOff");
    out += '[';
    for (std::size_t i = 0; i < tradeOff->corners.size(); ++i) {
      if (i > 0) out += ',';
      out += "{\"weekendsOff\":";
      appendNumber(out, tradeOff->corners[i].weekendsOff);
      appendJsonValue(out, "splitRuns", tradeOff->corners[i].splitRuns);
      out += '}';
    }
    out += ']';
  }
  out += '}';
}

// The fields after days, the first without a comma before it.
void appendAnswerFields(std::string& out, const VariantAnswer& a) {
  // The state must not be null. appendSide tests for that first, while appendJsonLine needs an
  // answer that has one.
  const CalcState& s = *a.answer.state;
  const PatternNames& names = a.names;
  out += "\"weeklyRuns\":";
  appendNumber(out, s.weeklyRuns);
  appendJsonValue(out, "runCount", s.runCount);
  appendJsonKey(out, "extrasByDay");
  appendDays(out, s.extrasByDay);
  appendJsonValue(out, "totalExtras", s.totalExtras);
  appendJsonValue(out, "splitCount1", s.splitCount1);
  appendJsonValue(out, "splitPercent1", s.splitPercent1);
  appendJsonValue(out, "splitCount2", s.splitCount2);
  appendJsonValue(out, "splitPercent2", s.splitPercent2);
  appendJsonValue(out, "weekendsOff", a.answer.weekendsOff);
  appendJsonKey(out, "patterns");
  // The state counts by pattern code, unlike an assignment, so the index is first turned into a
  // code.
  appendPatterns(out, names, [&](std::size_t i) { return s.patternCount[names.codes[i]]; });
  // Without a weekend rule the keys rules and weekendRule are both missing, rather than null.
  if (a.answer.rules->weekendsOff.given()) appendWeekendRule(out, *a.answer.rules, a.answer);
  // The assignment and its weekends-off figure come from a matching pair of calls, and must stay
  // together so that the figure belongs to the runs shown.
  if (const planning::BestAssignment* best = a.answer.bestGiven()) {
    appendJsonKey(out, "best");
    appendAssignment(out, names, *best, a.answer.bestGivenWeekendsOff());
  }
  // These parts are pointers that may be null; a part that was not worked out leaves no key.
  if (a.answer.explain != nullptr) appendExplain(out, *a.answer.explain, a.answer.tradeOff);
  if (a.answer.cover != nullptr) appendCover(out, names, *a.answer.cover, a.answer.agreement);
}

// Leaves the object open after the label, so each later field needs its comma. The label is
// written even when it is empty.
void appendSource(std::string& out, const WeekSource& source) {
  out += "{\"source\":";
  appendJsonString(out, source.source);
  out += ",\"label\":";
  appendJsonString(out, source.label);
}

// A null state marks a refused variant. Its side then holds just the error text, and the other
// side of the comparison is still written in full.
void appendSide(std::string& out, std::string_view key, const VariantAnswer& a) {
  appendJsonKey(out, key);
  out += '{';
  if (a.answer.state == nullptr) {
    out += "\"error\":";
    appendJsonString(out, a.answer.refused);
  } else {
    appendAnswerFields(out, a);
  }
  out += '}';
}

void appendJsonLine(std::string& out, const WeekSource& source, const VariantAnswer& answer) {
  appendSource(out, source);
  appendJsonKey(out, "days");
  // Takes the days from the state; the comparison gets them as an argument, since either of its
  // states may be null.
  appendDays(out, answer.answer.state->enteredRuns);
  // appendAnswerFields writes its first field without a comma, because in appendSide that field
  // opens an object. Here it follows the days, so the comma is added first.
  out += ',';
  appendAnswerFields(out, answer);
  out += "}\n";
}

void appendJsonCompareLine(std::string& out, const WeekSource& source, const Week& days,
                           const VariantAnswer& four, const VariantAnswer& five) {
  appendSource(out, source);
  appendJsonKey(out, "days");
  appendJsonWeek(out, days);
  appendSide(out, "four", four);
  appendSide(out, "five", five);
  out += "}\n";
}

// The rotation of a week.
// The rules in force, the verdict on them and what stands in the way.
void appendRulesJson(std::string& out, const planning::Rotation& r,
                     const planning::LabourRules& rules, const PatternNames& names) {
  const planning::BlockRules& b = rules.blocks;
  // Opens with a comma, as the rotation object already has fields, and leaves that object open for
  // its caller.
  out += ",\"rules\":{\"minWorkDays\":";
  appendNumber(out, b.minWorkDays);
  appendJsonValue(out, "maxWorkDays", b.maxWorkDays);
  appendJsonValue(out, "minDaysOff", b.minDaysOff);
  appendJsonKey(out, "maxDaysOff");
  // A limit of kNoBlockLimit or more means that there is none, and is written as null so that a
  // reader does not take the marker for a number of days.
  if (b.maxDaysOff < planning::kNoBlockLimit) {
    appendNumber(out, b.maxDaysOff);
  } else {
    out += "null";
  }
  appendJsonKey(out, "weekendsOff");
  // The key stays when no weekend rule is given, with null as its value, unlike in the plain
  // record.
  if (rules.weekendsOff.given()) {
    appendJsonString(out, planning::weekendRuleText(rules.weekendsOff));
  } else {
    out += "null";
  }
  out += '}';
  appendJsonKey(out, "verdict");
  appendJsonString(out, verdictKey(r.verdict));
  appendJsonKey(out, "smallestMaxWorkDaysProven");
  out += r.smallestMaxWorkDaysProven ? "true" : "false";
  const planning::CycleFigures& f = r.figures;
  out += ",\"figures\":{\"longestWork\":";
  appendNumber(out, f.longestWork);
  appendJsonValue(out, "shortestWork", f.shortestWork);
  appendJsonValue(out, "longestOff", f.longestOff);
  appendJsonValue(out, "shortestOff", f.shortestOff);
  // This figure is written only when a weekend rule is given, so a reader must expect the key to
  // be missing.
  if (rules.weekendsOff.given()) appendJsonValue(out, "fewestWeekendsOff", f.fewestWeekendsOff);
  out += '}';
  const planning::CycleShortfall& s = r.shortfall;
  out += ",\"shortfall\":{\"workDaysOver\":";
  appendNumber(out, s.workDaysOver);
  appendJsonValue(out, "workDaysUnder", s.workDaysUnder);
  appendJsonValue(out, "daysOffOver", s.daysOffOver);
  appendJsonValue(out, "daysOffUnder", s.daysOffUnder);
  appendJsonValue(out, "weekendsShort", s.weekendsShort);
  // An object with the rule as key and the verdict without that rule as value. A rule may
  // therefore stand in the list only once, or the key would be repeated.
  out += "},\"withoutRule\":{";
  for (std::size_t i = 0; i < r.withoutRule.size(); ++i) {
    if (i > 0) out += ',';
    appendJsonString(out, planning::ruleKey(r.withoutRule[i].rule));
    out += ':';
    appendJsonString(out, verdictKey(r.withoutRule[i].withoutIt));
  }
  out += "},\"faultyLines\":[";
  for (std::size_t i = 0; i < r.faultyLines.size(); ++i) {
    if (i > 0) out += ',';
    out += "{\"pattern\":";
    // The fault holds a pattern code, which names turns into the text used for the patterns
    // elsewhere.
    appendJsonString(out, names.textOf(r.faultyLines[i].code));
    out += ",\"fault\":";
    appendJsonString(out, planning::faultKey(r.faultyLines[i].fault));
    out += '}';
  }
  out += ']';
}

// The record has days and runCount at its top and everything else inside rotation, which stays
// open through appendRulesJson and the agreement's parts.
void appendRotationJson(std::string& out, const WeekSource& from, const CalcState& s,
                        const PatternNames& names, const planning::Rotation& r,
                        const planning::LabourRules& rules,
                        const planning::AgreementFindings& agreement) {
  appendSource(out, from);
  appendJsonKey(out, "days");
  appendDays(out, s.enteredRuns);
  out += ",\"runCount\":";
  appendNumber(out, s.runCount);
  out += ",\"rotation\":{\"lines\":[";
  for (std::size_t i = 0; i < r.codes.size(); ++i) {
    if (i > 0) out += ',';
    out += '"';
    // Each line becomes seven letters, Monday first: Monday and Tuesday off give OOWWWWW. The loop
    // keeps the returned line alive because off is a member of it.
    for (bool off : planning::rosterLineOf(r.codes[i]).off) out += off ? 'O' : 'W';
    out += '"';
  }
  out += "],\"longestStretch\":";
  // The same figure comes again as longestWork under figures, and maxWorkDays again under rules;
  // both places read the same source, so they agree.
  appendNumber(out, r.figures.longestWork);
  out += ",\"maxWorkDays\":";
  appendNumber(out, rules.blocks.maxWorkDays);
  out += ",\"feasible\":";
  out += r.feasible() ? "true" : "false";
  out += ",\"smallestMaxWorkDays\":";
  // A limit of 0 has two meanings: with lines in the cycle it becomes null, while an empty cycle
  // keeps the number 0.
  if (!r.codes.empty() && r.smallestMaxWorkDays == 0) {
    out += "null";  // no work-stretch limit lets an order keep the other rules
  } else {
    appendNumber(out, r.smallestMaxWorkDays);
  }
  out += ",\"weekendLines\":[";
  for (std::size_t i = 0; i < r.weekendLines.size(); ++i) {
    if (i > 0) out += ',';
    appendNumber(out, r.weekendLines[i]);
  }
  out += "],\"largestWeekendGap\":";
  appendNumber(out, r.largestWeekendGap);
  appendRulesJson(out, r, rules, names);
  // linesOf and the two parts after it depend on this test, so without a rule verdict the record
  // ends after the fields of appendRulesJson.
  if (rotationHasRuleVerdict(r)) {
    appendJsonKey(out, "linesOf");
    appendJsonString(out, linesKey(agreement.lines));
    if (agreement.roster != nullptr)
      appendRosterJson(out, names, *agreement.roster, s.runCount,
                       agreement.lines == planning::RotationLines::Roster);
    // Independent of the roster above: either, both or neither may be written, each under its own
    // key.
    if (agreement.cover != nullptr)
      appendAgreementCoverJson(out, "agreementCover", names, *agreement.cover);
  }
  // Closes the rotation and then the record; the line feed ends the week's line.
  out += "}}\n";
}

// Holds no state between weeks, so each line depends on its own week alone.
class JsonWriter final : public FormatWriter {
 public:
  void appendWeek(std::string& out, const WeekSource& source, const Week&,
                  const VariantAnswer& a) override {
    // The presence of a rotation picks the record, so the plain record is what a run without
    // rotations gets. The state must be set in both cases.
    if (a.answer.rotation != nullptr) {
      appendRotationJson(out, source, *a.answer.state, a.names, *a.answer.rotation, *a.answer.rules,
                         a.answer.agreement);
    } else {
      appendJsonLine(out, source, a);
    }
  }
  void appendCompareWeek(std::string& out, const WeekSource& source, const Week& days,
                         const VariantAnswer& four, const VariantAnswer& five) override {
    appendJsonCompareLine(out, source, days, four, five);
  }
};

}  // namespace

// States no need for a rotation or a start, as appendWeek handles answers with and without a
// rotation.
const Format kJsonFormat{
    .name = "json",
    .help = "  --format json      one JSON object per line per week\n",
    .makeWriter = makeWriterOf<JsonWriter>,
};

}  // namespace batch
