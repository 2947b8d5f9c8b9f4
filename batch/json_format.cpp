#include "batch/json_format.h"

#include <string_view>

#include "batch/number_text.h"
#include "core/calc_state.h"

namespace {

void appendString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  out += '"';
}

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

template <class CountOf>
void appendPatterns(std::string& out, const PatternNames& names, CountOf countOf) {
  out += '{';
  bool first = true;
  for (std::size_t i = 0; i < names.codes.size(); ++i) {
    const Count runs = countOf(i);
    if (runs <= 0) continue;
    if (!first) out += ',';
    first = false;
    appendString(out, names.texts[i]);
    out += ':';
    appendNumber(out, runs);
  }
  out += '}';
}

}  // namespace

void appendJsonLine(std::string& out, const CalcState& s, const PatternNames& names,
                    const BestAssignment* best) {
  out += "{\"days\":";
  appendDays(out, s.enteredRuns);
  appendValue(out, "weeklyRuns", s.weeklyRuns);
  appendValue(out, "runCount", s.runCount);
  appendKey(out, "extrasByDay");
  appendDays(out, s.extrasByDay);
  appendValue(out, "totalExtras", s.totalExtras);
  appendValue(out, "splitCount1", s.splitCount1);
  appendValue(out, "splitPercent1", s.splitPercent1);
  appendValue(out, "splitCount2", s.splitCount2);
  appendValue(out, "splitPercent2", s.splitPercent2);
  appendKey(out, "patterns");
  appendPatterns(out, names, [&](std::size_t i) { return s.patternCount[names.codes[i]]; });
  if (best != nullptr) {
    appendKey(out, "best");
    out += "{\"splitRuns\":";
    appendNumber(out, best->splitRuns);
    appendValue(out, "splitCount2", best->splitCount2);
    appendKey(out, "patterns");
    appendPatterns(out, names, [&](std::size_t i) { return best->patternCount[i]; });
    out += '}';
  }
  out += "}\n";
}
