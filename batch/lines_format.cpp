/*
 * Writes the roster lines of a week as CSV rows or as one JSON object. Both forms build the text
 * of the days only when the pattern changes and reuse it for the lines that follow, so lines with
 * the same pattern must have the same days off.
 */
#include "batch/lines_format.h"

#include "batch/number_text.h"
#include "batch/quoted_text.h"
#include "core/calc_state.h"

void appendLinesHeader(std::string& out, const CalcState& state) {
  out += "source,label,line";
  for (int d = 1; d <= 7; ++d) out += "," + state.DayName[d];
  out += '\n';
}

void appendLinesRows(std::string& out, const WeekSource& source,
                     std::span<const RosterLine> lines) {
  std::string lead;  // the source and label of every row
  appendCsvField(lead, source.source);
  lead += ',';
  appendCsvField(lead, source.label);
  lead += ',';
  std::string days;  // the day columns, the same for every line of a pattern
  // No line may have the pattern -1: coming first, it would be written without its days.
  int pattern = -1;
  Count number = 0;
  for (const RosterLine& line : lines) {
    if (line.pattern != pattern) {
      pattern = line.pattern;
      days.clear();
      for (const bool off : line.off) days += off ? ",OFF" : ",ON";
      days += '\n';
    }
    out += lead;
    appendNumber(out, ++number);
    out += days;
  }
}

void appendLinesJson(std::string& out, const WeekSource& source, const Week& days,
                     std::span<const RosterLine> lines) {
  out += "{\"source\":";
  appendJsonString(out, source.source);
  out += ",\"label\":";
  appendJsonString(out, source.label);
  out += ",\"days\":[";
  for (std::size_t d = 0; d < 7; ++d) {
    if (d > 0) out += ',';
    appendNumber(out, days[d]);
  }
  out += "],\"lines\":[";
  // A quote, seven letters, a quote and a comma make ten characters. There is no terminating null,
  // so the text is appended by its size.
  char text[10] = {'"', 0, 0, 0, 0, 0, 0, 0, '"', ','};
  int pattern = -1;
  for (const RosterLine& line : lines) {
    if (line.pattern != pattern) {
      pattern = line.pattern;
      for (std::size_t d = 0; d < 7; ++d) text[d + 1] = line.off[d] ? 'O' : 'W';
    }
    out.append(text, sizeof text);
  }
  // With no lines there is no comma, and pop_back would take away the opening bracket.
  if (!lines.empty()) out.pop_back();  // the last comma
  out += "]}\n";
}
