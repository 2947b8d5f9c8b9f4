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
  {
    NumberWriter row(out);
    const auto field = [&row](Count value) {
      row.number(value);
      row.put(',');
    };
    const Count* entered = s.enteredRuns.data();
    const Count* extras = s.extrasByDay.data();
    const Count* patterns = s.patternCount.data();
    for (int d = 1; d <= 7; ++d) field(entered[d]);
    field(s.weeklyRuns);
    field(s.runCount);
    for (int d = 1; d <= 7; ++d) field(extras[d]);
    field(s.totalExtras);
    field(s.splitCount1);
    field(s.splitPercent1);
    field(s.splitCount2);
    field(s.splitPercent2);
    for (int code : names.codes) field(patterns[code]);
    if (best != nullptr) {
      field(best->splitRuns);
      field(best->splitCount2);
      for (std::size_t i = 0; i < names.codes.size(); ++i) field(best->patternCount[i]);
    }
  }  // the row is whole, its last comma the end
  out.back() = '\n';
}
