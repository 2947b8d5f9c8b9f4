#include "batch/csv_format.h"

#include "batch/number_text.h"
#include "core/calc_state.h"

void appendCsvHeader(std::string& out, const CalcState& state, const PatternNames& names,
                     bool withBest) {
  for (int d = 1; d <= 7; ++d) out += state.DayName[d] + ",";
  out += "weeklyRuns,runCount,";
  for (int d = 1; d <= 7; ++d) out += "extras" + state.DayName[d] + ",";
  out += "totalExtras,splitCount1,splitPercent1,splitCount2,splitPercent2";
  for (const std::string& text : names.texts) out += "," + text;
  if (withBest) {
    out += ",bestSplitRuns,bestSplitCount2";
    for (const std::string& text : names.texts) out += ",best " + text;
  }
  out += '\n';
}

void appendCsvRow(std::string& out, const CalcState& s, const PatternNames& names,
                  const BestAssignment* best) {
  const auto field = [&out](Count value) {
    appendNumber(out, value);
    out += ',';
  };
  for (int d = 1; d <= 7; ++d) field(s.enteredRuns[d]);
  field(s.weeklyRuns);
  field(s.runCount);
  for (int d = 1; d <= 7; ++d) field(s.extrasByDay[d]);
  field(s.totalExtras);
  field(s.splitCount1);
  field(s.splitPercent1);
  field(s.splitCount2);
  field(s.splitPercent2);
  for (int code : names.codes) field(s.patternCount[code]);
  if (best != nullptr) {
    field(best->splitRuns);
    field(best->splitCount2);
    for (std::size_t i = 0; i < names.codes.size(); ++i) field(best->patternCount[i]);
  }
  out.back() = '\n';
}
