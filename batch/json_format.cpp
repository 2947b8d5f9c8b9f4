#include "batch/json_format.h"

#include <string_view>

#include "batch/number_text.h"
#include "batch/quoted_text.h"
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

void appendExplain(std::string& out, const Explanation& e) {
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
  out += "]}";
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
  if (a.answer.best != nullptr) {
    const BestAssignment& best = *a.answer.best;
    appendKey(out, "best");
    out += "{\"splitRuns\":";
    appendNumber(out, best.splitRuns);
    appendValue(out, "splitCount2", best.splitCount2);
    appendValue(out, "weekendsOff", a.answer.bestWeekendsOff);
    appendKey(out, "patterns");
    appendPatterns(out, names, [&](std::size_t i) { return best.patternCount[i]; });
    out += '}';
  }
  if (a.answer.explain != nullptr) appendExplain(out, *a.answer.explain);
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
