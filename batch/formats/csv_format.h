#pragma once

#include <string>

#include "batch/formats/variant_answer.h"
#include "core/week.h"

struct CalcState;

namespace batch {

// Which columns the rows of a run have.
struct CsvColumns {
  bool best = false;         // the best assignment's columns
  bool explain = false;      // the explanation's columns
  bool weekendRule = false;  // the weekend rule's verdict (and with explain its trade-off)
  bool cover = false;        // the full cover's columns
};

// The columns of one variant in a run: the day names come from a loaded
// state, the pattern names and which columns there are from the run.
struct CsvSide {
  const CalcState& days;
  const PatternNames& names;
  CsvColumns columns;
};

// One line of comma-separated values per week, after one header line: source
// and label (quoted as RFC 4180 does), the seven counts, weeklyRuns,
// runCount, the seven extras, totalExtras, both split counts and
// percentages, weekendsOff and the runs of every pattern. With the best
// assignment: bestSplitRuns, bestSplitCount2, bestWeekendsOff and its runs
// of every pattern. With the explanation: avoidable and the first of the
// nearest weeks: nearestDistance, its change per day (nearestChangeMo ..),
// the week (nearestMo ..), nearestRunCount, nearestTotalExtras and
// nearestBestSplitRuns, empty when there is none. With the weekend rule:
// weekendsNeeded and exchangeMeetsWeekendRule (1 or 0), with the best
// assignment also mostWeekendsOff, weekendRuleReached (1 or 0) and
// bestSplitRunsWithoutRule (the best's columns are then those of the best
// assignment under the rule when it is reached), and with the explanation
// weekendTradeOff, the trade-off's corners as "weekendsOff:splitRuns" apart
// by blanks. With the cover: coverRunCount, coverSpareMo .., coverWeekendsNeeded,
// coverWeekendsOff, coverSplitRuns, coverSplitCount2 and the cover's runs of
// every pattern, empty when no cover exists. The header and the rows come
// from the one list of columns in csv_format.cpp.
void appendCsvHeader(std::string& out, const CsvSide& side);
void appendCsvRow(std::string& out, const WeekSource& source, const Week& days, const CsvSide& side,
                  const VariantAnswer& answer);

// Both variants of one week in one row: source, label, the seven counts,
// then for four and five the error column (why the variant refuses the
// week, or empty) and the columns that follow the counts in appendCsvRow,
// each named with the prefix "four." or "five." and empty for a refused week.
void appendCsvCompareHeader(std::string& out, const CsvSide& four, const CsvSide& five);
void appendCsvCompareRow(std::string& out, const WeekSource& source, const Week& days,
                         const CsvSide& fourSide, const VariantAnswer& four,
                         const CsvSide& fiveSide, const VariantAnswer& five);

}  // namespace batch
