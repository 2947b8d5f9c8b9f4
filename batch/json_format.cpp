/*
 * Writes worked-out weeks as JSON, one object on one line per week, by appending straight to the
 * caller's string. appendJsonLine and appendJsonCompareLine both start with appendSource, which
 * leaves the object open, and close it themselves. appendAnswerFields writes the figures for
 * either of them, inside the line's own object or inside the object of one side. The weekend rule,
 * the best assignment, the explanation and the cover are left out when the answer does not hold
 * them, rather than written as null.
 */
#include "batch/json_format.h"

#include <string_view>

#include "batch/json_fields.h"
#include "batch/number_text.h"
#include "batch/quoted_text.h"
#include "batch/rules_text.h"
#include "core/calc_state.h"

namespace {

void appendDays(std::string& out, const DayArray& days) {
  out += '[';
  // A DayArray is read from 1 to 7, whereas a Week (appendWeek) is read from 0 to 6; the JSON
  // array has the same form for both.
  for (int d = 1; d <= 7; ++d) {
    if (d > 1) out += ',';
    appendNumber(out, days[d]);
  }
  out += ']';
}

void appendWeek(std::string& out, const Week& days) {
  out += '[';
  for (std::size_t d = 0; d < 7; ++d) {
    if (d > 0) out += ',';
    appendNumber(out, days[d]);
  }
  out += ']';
}

// countOf is given the position i in names, not the pattern's code, because the callers' counts
// are laid out in different ways. codes and texts run in parallel.
template <class CountOf>
void appendPatterns(std::string& out, const PatternNames& names, CountOf countOf) {
  out += '{';
  bool first = true;
  for (std::size_t i = 0; i < names.codes.size(); ++i) {
    const Count runs = countOf(i);
    // Patterns without runs are skipped, so the comma depends on whether a field was written
    // before, not on i: counts of 0, 3, 0 and 2 give two fields with one comma between them.
    if (runs <= 0) continue;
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
void appendAssignment(std::string& out, const PatternNames& names, const planning::BestAssignment& a,
                      Count weekendsOff) {
  out += "{\"splitRuns\":";
  appendNumber(out, a.splitRuns);
  appendJsonValue(out, "splitCount2", a.splitCount2);
  appendJsonValue(out, "weekendsOff", weekendsOff);
  appendJsonKey(out, "patterns");
  // Here the counts lie by position in names, unlike in appendAnswerFields, where the state's
  // counts are looked up by code.
  appendPatterns(out, names, [&](std::size_t i) { return a.patternCount[i]; });
  out += '}';
}

// The rules as given and the weekend rule's verdict: the weekend-off runs it
// asks, whether the exchange's lines have them and, with the best
// assignment, the most any assignment has and whether the best reaches them.
void appendWeekendRule(std::string& out, const planning::LabourRules& rules, const planning::WeekAnswer& a) {
  appendJsonKey(out, "rules");
  out += "{\"weekendsOff\":";
  appendJsonString(out, planning::weekendRuleText(rules.weekendsOff));
  out += "},\"weekendRule\":{\"needed\":";
  appendNumber(out, a.weekendsNeeded);
  appendJsonKey(out, "exchangeMeets");
  out += a.exchangeMeetsWeekendRule ? "true" : "false";
  if (a.weekendBest != nullptr) {
    appendJsonValue(out, "most", a.weekendBest->most);
    appendJsonKey(out, "reached");
    out += a.weekendBest->reached ? "true" : "false";
    // a.best is read without a test of its own, so an answer that has weekendBest must have best
    // too.
    appendJsonValue(out, "splitRunsWithoutRule", a.best->splitRuns);
  }
  out += '}';
}

// The full cover: the fewest runs, their days off and spare cover per day,
// the weekend-off runs the rule asks of them, and their assignment.
void appendCover(std::string& out, const PatternNames& names, const planning::Cover& c) {
  appendJsonKey(out, "cover");
  out += "{\"exists\":";
  out += c.exists ? "true" : "false";
  // Without a cover the object holds exists alone, as false.
  if (c.exists) {
    appendJsonValue(out, "runCount", c.runCount);
    appendJsonKey(out, "offByDay");
    appendWeek(out, c.offByDay);
    appendJsonKey(out, "spareByDay");
    appendWeek(out, c.spare);
    appendJsonValue(out, "weekendsNeeded", c.weekendsNeeded);
    appendJsonKey(out, "assignment");
    appendAssignment(out, names, c.best, c.weekendsOff);
  }
  out += '}';
}

void appendExplain(std::string& out, const planning::Explanation& e, const planning::WeekendTradeOff* tradeOff) {
  appendJsonKey(out, "explain");
  out += "{\"avoidable\":";
  appendNumber(out, e.avoidable());
  appendJsonValue(out, "unavoidable", e.bestSplitRuns);
  appendJsonValue(out, "searchedDistance", e.searchedDistance);
  appendJsonKey(out, "distance");
  // Without an alternative there is no distance to give; null keeps that apart from a number.
  if (e.alternativeCount > 0) {
    appendNumber(out, e.distance);
  } else {
    out += "null";
  }
  appendJsonKey(out, "alternatives");
  out += '[';
  for (int i = 0; i < e.alternativeCount; ++i) {
    const planning::NearWeek& w = e.alternatives[static_cast<std::size_t>(i)];
    if (i > 0) out += ',';
    out += "{\"change\":";
    appendWeek(out, w.change);
    appendJsonKey(out, "days");
    appendWeek(out, w.week);
    appendJsonValue(out, "runCount", w.runCount);
    appendJsonValue(out, "totalExtras", w.totalExtras);
    appendJsonValue(out, "bestSplitRuns", w.bestSplitRuns);
    out += '}';
  }
  out += ']';
  // A null tradeOff leaves the key out, while one without corners gives an empty array.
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
  // The state must not be null here: appendSide tests for that before it calls, and appendJsonLine
  // expects it of its own caller.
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
  appendPatterns(out, names, [&](std::size_t i) { return s.patternCount[names.codes[i]]; });
  if (a.answer.rules->weekendsOff.given()) appendWeekendRule(out, *a.answer.rules, a.answer);
  if (const planning::BestAssignment* best = a.answer.bestGiven()) {
    appendJsonKey(out, "best");
    appendAssignment(out, names, *best, a.answer.bestGivenWeekendsOff());
  }
  if (a.answer.explain != nullptr) appendExplain(out, *a.answer.explain, a.answer.tradeOff);
  if (a.answer.cover != nullptr) appendCover(out, names, *a.answer.cover);
}

void appendSource(std::string& out, const WeekSource& source) {
  out += "{\"source\":";
  appendJsonString(out, source.source);
  out += ",\"label\":";
  appendJsonString(out, source.label);
}

void appendSide(std::string& out, std::string_view key, const VariantAnswer& a) {
  appendJsonKey(out, key);
  out += '{';
  // A null state means that this kind of week was refused. The side then holds only the reason,
  // and the other side is written on its own account.
  if (a.answer.state == nullptr) {
    out += "\"error\":";
    appendJsonString(out, a.answer.refused);
  } else {
    appendAnswerFields(out, a);
  }
  out += '}';
}

}  // namespace

void appendJsonLine(std::string& out, const WeekSource& source, const VariantAnswer& answer) {
  appendSource(out, source);
  appendJsonKey(out, "days");
  appendDays(out, answer.answer.state->enteredRuns);
  // The comma is added here because appendAnswerFields starts without one, so that it can also
  // open the object of a side.
  out += ',';
  appendAnswerFields(out, answer);
  out += "}\n";
}

// The days come from the caller and not from a state, because either side may have been refused
// and have none.
void appendJsonCompareLine(std::string& out, const WeekSource& source, const Week& days,
                           const VariantAnswer& four, const VariantAnswer& five) {
  appendSource(out, source);
  appendJsonKey(out, "days");
  appendWeek(out, days);
  appendSide(out, "four", four);
  appendSide(out, "five", five);
  out += "}\n";
}
