#pragma once

#include "batch/formats/format.h"

// The dated roster of each week's rotation, the table a dispatcher keeps:
// comma-separated values, a header line "date,label,position,operator,duty",
// then for each day from the Monday on or after --start, for --weeks weeks
// (one turn of the cycle by default), a row per position of the cycle in
// order: the date (YYYY-MM-DD), the label, the position (from 1), its
// operator (--operators: the name, or "vacant"; empty without names) and
// "work" or "off" as the line the position works that week has it. The
// operator of position P works line P in the first week and moves on a line
// a week. Texts are written as csv fields are (quoted_text.h); a cycle
// longer than kLongestDatedCycle lines is refused, as a BadWeek.
namespace batch {

extern const Format kDatesFormat;

}  // namespace batch
