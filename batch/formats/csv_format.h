#pragma once

#include "batch/formats/format.h"

// Comma-separated values: one line per week, after one header line: source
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
//
// With --compare both variants of one week in one row: source, label, the seven counts,
// then for four and five the error column (why the variant refuses the
// week, or empty) and the columns that follow the counts in the row of one,
// each named with the prefix "four." or "five." and empty for a refused week.
//
// With --rotation: after a header of its own, one row per line of the
// week's cycle, in cycle order: source, label, position, pattern and OFF or
// ON for Mo..Su, with a verdict column when rules beyond the work-stretch
// limit are given.
namespace batch {

extern const Format kCsvFormat;

}  // namespace batch
