#pragma once

#include <string>

#include "batch/best_assignment.h"
#include "batch/pattern_names.h"

struct CalcState;
struct Variant;

// The printed page of the week, each line ended by a line feed alone, the
// last one the form feed, so that a spooler (`rotaplan ... | lp`) prints one
// page per week. With the best assignment, a short section of it follows the
// extras, before the maker's notice.
void appendReportPage(std::string& out, const CalcState& state, const Variant& variant,
                      const PatternNames& names, const BestAssignment* best);
