/*
 * Writes CSV headers and rows for one variant, or for two variants side by side. A row holds the
 * source and label, the seven day counts and then a block of columns for each variant. The header,
 * the fields and the column count of a block are worked out separately, so a new column must go
 * into all three, at the same position in header and fields. Header and rows must also be given
 * the same CsvColumns, or the values slide under the wrong names.
 */
#include "batch/csv_format.h"

#include <string_view>

#include "batch/number_text.h"
#include "batch/pattern_counts.h"
#include "batch/quoted_text.h"
#include "core/calc_state.h"
#include "core/variant.h"

namespace {

void appendSideHeader(std::string& out, const CalcState& state, const PatternNames& names,
                      CsvColumns columns, std::string_view prefix) {
  // The comma comes before each name, so a block can follow whatever is already in the line. With
  // the prefix "four." the first column becomes ",four.weeklyRuns".
  const auto column = [&](std::string_view name) {
    out += ',';
    out += prefix;
    out += name;
  };
  column("weeklyRuns");
  column("runCount");
  for (int d = 1; d <= 7; ++d) column("extras" + state.DayName[d]);
  for (const char* name : {"totalExtras", "splitCount1", "splitPercent1", "splitCount2",
                           "splitPercent2", "weekendsOff"}) {
    column(name);
  }
  for (const std::string& text : names.texts) column(text);
  if (columns.best) {
    column("bestSplitRuns");
    column("bestSplitCount2");
    column("bestWeekendsOff");
    for (const std::string& text : names.texts) column("best " + text);
  }
  if (columns.explain) {
    column("avoidable");
    column("nearestDistance");
    for (int d = 1; d <= 7; ++d) column("nearestChange" + state.DayName[d]);
    for (int d = 1; d <= 7; ++d) column("nearest" + state.DayName[d]);
    column("nearestRunCount");
    column("nearestTotalExtras");
    column("nearestBestSplitRuns");
  }
}

std::size_t sideColumnCount(const PatternNames& names, CsvColumns columns) {
  const std::size_t patterns = names.texts.size();
  // The terms follow appendSideHeader: 2 run figures, 7 extras, 6 totals, then the patterns.
  // Explain adds 19: avoidable, the distance, 7 changes, 7 days and 3 closing figures. With 21
  // patterns that makes 36 columns, 60 with best and 79 with both.
  return 2 + 7 + 6 + patterns + (columns.best ? 3 + patterns : 0) + (columns.explain ? 19 : 0);
}

void appendExplainFields(NumberWriter& row, const Explanation& e) {
  const auto field = [&row](Count value) {
    row.put(',');
    row.number(value);
  };
  field(e.avoidable());
  if (e.alternativeCount == 0) {
    // Avoidable is already written, so 18 of the 19 explain columns remain; they stay empty rather
    // than zero, and the row keeps its width.
    for (int i = 0; i < 18; ++i) row.put(',');
    return;
  }
  // The columns have room for one alternative, so just the first is written. The check above
  // guarantees that it exists.
  const NearWeek& w = e.alternatives[0];
  field(e.distance);
  for (Count c : w.change) field(c);
  for (Count c : w.week) field(c);
  field(w.runCount);
  field(w.totalExtras);
  field(w.bestSplitRuns);
}

// The columns after the seven counts, each with its comma before it,
// written in place.
void appendSideFields(std::string& out, const VariantAnswer& a, CsvColumns columns) {
  const CalcState& s = *a.state;
  const int offDays = a.variant->offDaysPerRun;
  NumberWriter row(out);
  const auto field = [&row](Count value) {
    row.put(',');
    row.number(value);
  };
  const Count* extras = s.extrasByDay.data();
  const Count* patterns = s.patternCount.data();
  field(s.weeklyRuns);
  field(s.runCount);
  for (int d = 1; d <= 7; ++d) field(extras[d]);
  field(s.totalExtras);
  field(s.splitCount1);
  field(s.splitPercent1);
  field(s.splitCount2);
  field(s.splitPercent2);
  field(exchangeWeekendsOff(s, offDays));
  // The state's counts are indexed by the pattern code itself, while those of the best assignment
  // below are indexed by the position of the code in names.
  for (int code : a.names->codes) field(patterns[code]);
  if (columns.best) {
    // The answer must carry best and explain whenever their columns are asked for, as both
    // pointers are followed unchecked.
    const BestAssignment& best = *a.best;
    field(best.splitRuns);
    field(best.splitCount2);
    field(weekendsOffOf(offDays, best.patternCount));
    for (std::size_t i = 0; i < a.names->codes.size(); ++i) field(best.patternCount[i]);
  }
  if (columns.explain) appendExplainFields(row, *a.explain);
  // Also completes the fields from appendExplainFields, which shares this writer and does not
  // finish it on either of its paths.
  row.finish();
}

void appendSourceFields(std::string& out, const WeekSource& source) {
  // A source marked as plain skips the quoting step; the label may hold anything and goes through
  // it every time.
  if (source.csvPlain) {
    out.append(source.source);
  } else {
    appendCsvField(out, source.source);
  }
  out += ',';
  appendCsvField(out, source.label);
}

void appendDays(std::string& out, const Week& days) {
  NumberWriter row(out);
  for (Count n : days) {
    row.put(',');
    row.number(n);
  }
  row.finish();
}

// Writes the error field and the block of one variant. A null state means the week was refused:
// the message is followed by one comma per column, each opening an empty field. Otherwise the
// block's own leading comma follows at once and leaves the error field empty.
void appendCompareSide(std::string& out, const VariantAnswer& a, CsvColumns columns) {
  out += ',';
  if (a.state == nullptr) {
    appendCsvField(out, a.refused);
    out.append(sideColumnCount(*a.names, columns), ',');
  } else {
    appendSideFields(out, a, columns);
  }
}

// Moves the entered counts from the state's days 1 to 7 to the week's places 0 to 6.
Week daysOf(const CalcState& s) {
  Week days{};
  for (int d = 1; d <= 7; ++d) days[d - 1] = s.enteredRuns[d];
  return days;
}

}  // namespace

void appendCsvHeader(std::string& out, const CalcState& state, const PatternNames& names,
                     CsvColumns columns) {
  out += "source,label";
  for (int d = 1; d <= 7; ++d) out += "," + state.DayName[d];
  appendSideHeader(out, state, names, columns, "");
  out += '\n';
}

// Needs an answer with a state, since the day counts are read back from it.
void appendCsvRow(std::string& out, const WeekSource& source, const VariantAnswer& answer,
                  CsvColumns columns) {
  appendSourceFields(out, source);
  appendDays(out, daysOf(*answer.state));
  appendSideFields(out, answer, columns);
  out += '\n';
}

void appendCsvCompareHeader(std::string& out, const CalcState& four, const PatternNames& fourNames,
                            const CalcState& five, const PatternNames& fiveNames,
                            CsvColumns columns) {
  out += "source,label";
  for (int d = 1; d <= 7; ++d) out += "," + four.DayName[d];
  // The error column stands outside the side's block, so sideColumnCount does not include it.
  out += ",four.error";
  appendSideHeader(out, four, fourNames, columns, "four.");
  out += ",five.error";
  appendSideHeader(out, five, fiveNames, columns, "five.");
  out += '\n';
}

// The day counts come from the caller and not from a state, because a refused side has none.
void appendCsvCompareRow(std::string& out, const WeekSource& source, const Week& days,
                         const VariantAnswer& four, const VariantAnswer& five, CsvColumns columns) {
  appendSourceFields(out, source);
  appendDays(out, days);
  appendCompareSide(out, four, columns);
  appendCompareSide(out, five, columns);
  out += '\n';
}
