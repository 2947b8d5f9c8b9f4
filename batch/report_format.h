#pragma once

#include <string>

#include "batch/best_assignment.h"
#include "batch/pattern_names.h"

struct CalcState;
struct Variant;

// The printed page of the week, each line ended by a line feed alone, and a
// blank line in place of the form feed, so that pages follow one another with
// one empty line between them. With the best assignment, a short section of
// it follows the extras, before the maker's notice.
void appendReportPage(std::string& out, const CalcState& state, const Variant& variant,
                      const PatternNames& names, const BestAssignment* best);
