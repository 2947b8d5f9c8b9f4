#include "batch/json_format.h"

#include <string_view>

#include "batch/number_text.h"
#include "batch/quoted_text.h"
#include "batch/rules_text.h"
#include "core/calc_state.h"

namespace {

void appendKey(std::string& out, std::string_view key) {
  out += ",\"";
  out += key;
  out += "\":";
}

void appendValue(std::string& out, std::string_view key, Count value) {
  appendKey(out, key);
  appendNumber(out, value);
}

void appendDays(std::string& out, const DayArray& days) {
  out += '[';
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

template <class CountOf>
void appendPatterns(std::string& out, const PatternNames& names, CountOf countOf) {
  out += '{';
  bool first = true;
  for (std::size_t i = 0; i < names.codes.size(); ++i) {
    const Count runs = countOf(i);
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
void appendAssignment(std::string& out, const PatternNames& names, const BestAssignment& a,
                      Count weekendsOff) {
  out += "{\"splitRuns\":";
  appendNumber(out, a.splitRuns);
  appendValue(out, "splitCount2", a.splitCount2);
  appendValue(out, "weekendsOff", weekendsOff);
  appendKey(out, "patterns");
  appendPatterns(out, names, [&](std::size_t i) { return a.patternCount[i]; });
  out += '}';
}

// The rules as given and the weekend rule's verdict: the weekend-off runs it
// asks, whether the exchange's lines have them and, with the best
// assignment, the most any assignment has and whether the best reaches them.
void appendWeekendRule(std::string& out, const LabourRules& rules, const WeekAnswer& a) {
  appendKey(out, "rules");
  out += "{\"weekendsOff\":";
  appendJsonString(out, weekendRuleText(rules.weekendsOff));
  out += "},\"weekendRule\":{\"needed\":";
  appendNumber(out, a.weekendsNeeded);
  appendKey(out, "exchangeMeets");
  out += a.exchangeMeetsWeekendRule ? "true" : "false";
  if (a.weekendBest != nullptr) {
    appendValue(out, "most", a.weekendBest->most);
    appendKey(out, "reached");
    out += a.weekendBest->reached ? "true" : "false";
    appendValue(out, "splitRunsWithoutRule", a.best->splitRuns);
  }
  out += '}';
}

// The full cover: the fewest runs, their days off and spare cover per day,
// the weekend-off runs the rule asks of them, and their assignment.
void appendCover(std::string& out, const PatternNames& names, const Cover& c) {
  appendKey(out, "cover");
  out += "{\"exists\":";
  out += c.exists ? "true" : "false";
  if (c.exists) {
    appendValue(out, "runCount", c.runCount);
    appendKey(out, "offByDay");
    appendWeek(out, c.offByDay);
    appendKey(out, "spareByDay");
    appendWeek(out, c.spare);
    appendValue(out, "weekendsNeeded", c.weekendsNeeded);
    appendKey(out, "assignment");
    appendAssignment(out, names, c.best, c.weekendsOff);
  }
  out += '}';
}

void appendExplain(std::string& out, const Explanation& e, const WeekendTradeOff* tradeOff) {
  appendKey(out, "explain");
  out += "{\"avoidable\":";
  appendNumber(out, e.avoidable());
  appendValue(out, "unavoidable", e.bestSplitRuns);
  appendValue(out, "searchedDistance", e.searchedDistance);
  appendKey(out, "distance");
  if (e.alternativeCount > 0) {
    appendNumber(out, e.distance);
  } else {
    out += "null";
  }
  appendKey(out, "alternatives");
  out += '[';
  for (int i = 0; i < e.alternativeCount; ++i) {
    const NearWeek& w = e.alternatives[static_cast<std::size_t>(i)];
    if (i > 0) out += ',';
    out += "{\"change\":";
    appendWeek(out, w.change);
    appendKey(out, "days");
    appendWeek(out, w.week);
    appendValue(out, "runCount", w.runCount);
    appendValue(out, "totalExtras", w.totalExtras);
    appendValue(out, "bestSplitRuns", w.bestSplitRuns);
    out += '}';
  }
  out += ']';
  if (tradeOff != nullptr) {
    appendKey(out, "weekendTradeOff");
    out += '[';
    for (std::size_t i = 0; i < tradeOff->corners.size(); ++i) {
      if (i > 0) out += ',';
      out += "{\"weekendsOff\":";
      appendNumber(out, tradeOff->corners[i].weekendsOff);
      appendValue(out, "splitRuns", tradeOff->corners[i].splitRuns);
      out += '}';
    }
    out += ']';
  }
  out += '}';
}

// The fields after days, the first without a comma before it.
void appendAnswerFields(std::string& out, const VariantAnswer& a) {
  const CalcState& s = *a.answer.state;
  const PatternNames& names = a.names;
  out += "\"weeklyRuns\":";
  appendNumber(out, s.weeklyRuns);
  appendValue(out, "runCount", s.runCount);
  appendKey(out, "extrasByDay");
  appendDays(out, s.extrasByDay);
  appendValue(out, "totalExtras", s.totalExtras);
  appendValue(out, "splitCount1", s.splitCount1);
  appendValue(out, "splitPercent1", s.splitPercent1);
  appendValue(out, "splitCount2", s.splitCount2);
  appendValue(out, "splitPercent2", s.splitPercent2);
  appendValue(out, "weekendsOff", a.answer.weekendsOff);
  appendKey(out, "patterns");
  appendPatterns(out, names, [&](std::size_t i) { return s.patternCount[names.codes[i]]; });
  if (a.answer.rules.weekendsOff.given()) appendWeekendRule(out, a.answer.rules, a.answer);
  if (const BestAssignment* best = a.answer.bestGiven()) {
    appendKey(out, "best");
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
  appendKey(out, key);
  out += '{';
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
  appendKey(out, "days");
  appendDays(out, answer.answer.state->enteredRuns);
  out += ',';
  appendAnswerFields(out, answer);
  out += "}\n";
}

void appendJsonCompareLine(std::string& out, const WeekSource& source, const Week& days,
                           const VariantAnswer& four, const VariantAnswer& five) {
  appendSource(out, source);
  appendKey(out, "days");
  appendWeek(out, days);
  appendSide(out, "four", four);
  appendSide(out, "five", five);
  out += "}\n";
}
