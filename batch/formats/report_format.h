#pragma once

#include <string>

#include "batch/formats/format.h"
#include "batch/formats/variant_answer.h"
#include "core/week.h"

// The printed report, the format of a run without --format: a page per week,
// with --compare a table of both variants, with --rotation the cycle of the
// week's lines.
namespace batch {

extern const Format kReportFormat;

// The printed page of the week, each line ended by a line feed alone, the
// last one the form feed, so that a spooler (`rotaplan ... | lp`) prints one
// page per week. One line above the page gives the label and the source
// ("North depot (weeks.txt:3)", or the source alone; both come shown safely). A short
// section after the extras, before the maker's notice, gives the runs with
// Saturday and Sunday off and, with the best assignment, that assignment;
// with the explanation its sentences follow, in a section of their own.
void appendReportPage(std::string& out, const WeekSource& source, const VariantAnswer& answer);

// Both variants of one week in a compact table in place of two pages: the
// label and source, the runs per day, then for 4-day and 5-day weeks the
// full-week runs, extras, split runs with their percentage, the runs with
// Saturday and Sunday off and (with the best assignment) the best split
// runs; a refused variant's reason and the explanations follow the table,
// then an empty line.
void appendCompareReport(std::string& out, const WeekSource& source, const Week& days,
                         const VariantAnswer& four, const VariantAnswer& five);

}  // namespace batch
