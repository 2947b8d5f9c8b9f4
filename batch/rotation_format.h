#pragma once

#include <string>
#include <string_view>

#include "batch/pattern_names.h"
#include "batch/week_source.h"
#include "planning/rotation/rotation.h"

struct CalcState;

// The rotation of a week in each format. report: a line naming the week, the
// cycle as a table (line, Mo..Su with OFF or ON, the days off), then the
// longest stretch, the weekend-off lines and the largest gap, with rules
// beyond the work-stretch limit (or lines that break one) the verdict in a
// few sentences, and an empty line. csv: after the header, one row per line
// in cycle order, with a verdict column when rules beyond the work-stretch
// limit are given. json: one object per week on one line, with a `rotation`
// object holding the rules in force and the verdicts.
void appendRotationReport(std::string& out, const WeekSource& from, const CalcState& state,
                          const PatternNames& names, const planning::Rotation& rotation,
                          const planning::LabourRules& rules);
void appendRotationCsvHeader(std::string& out, const CalcState& state, const planning::LabourRules& rules);
void appendRotationCsvRows(std::string& out, const WeekSource& from, const PatternNames& names,
                           const planning::Rotation& rotation, const planning::LabourRules& rules);
void appendRotationJson(std::string& out, const WeekSource& from, const CalcState& state,
                        const PatternNames& names, const planning::Rotation& rotation,
                        const planning::LabourRules& rules);
