#pragma once

#include <string>
#include <string_view>

#include "batch/pattern_names.h"
#include "batch/week_source.h"
#include "planning/rotation.h"

struct CalcState;

// The rotation of a week in each format. report: a line naming the week, the
// cycle as a table (line, Mo..Su with OFF or ON, the days off), then the
// longest stretch, the weekend-off lines and the largest gap, and an empty
// line. csv: after the header, one row per line in cycle order. json: one
// object per week on one line, with a `rotation` object.
void appendRotationReport(std::string& out, const WeekSource& from, const CalcState& state,
                          const PatternNames& names, const Rotation& rotation);
void appendRotationCsvHeader(std::string& out, const CalcState& state);
void appendRotationCsvRows(std::string& out, const WeekSource& from, const PatternNames& names,
                           const Rotation& rotation);
void appendRotationJson(std::string& out, const WeekSource& from, const CalcState& state,
                        const Rotation& rotation);
