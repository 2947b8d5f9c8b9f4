#pragma once

#include <string>
#include <string_view>

#include "batch/pattern_names.h"
#include "batch/week_source.h"
#include "planning/rotation.h"
#include "planning/week_answer.h"

struct CalcState;

// The rotation of a week in each format. report: a line naming the week, the
// cycle as a table (line, Mo..Su with OFF or ON, the days off), then the
// longest stretch, the weekend-off lines and the largest gap, with rules
// beyond the work-stretch limit (or lines that break one) the verdict in a
// few sentences (and those of the agreement's rosters), and an empty line.
// csv: after the header, one row per line in cycle order, with rules beyond
// the work-stretch limit the verdict, the rules in force, which lines these
// are and the rosters of the agreement (the roster of the week's runs, or
// with cover the agreement's cover) in columns of their own. json: one
// object per week on one line, with a `rotation` object holding the rules
// in force, the verdicts and the agreement's rosters.
void appendRotationReport(std::string& out, const WeekSource& from, const CalcState& state,
                          const PatternNames& names, const Rotation& rotation,
                          const AgreementFindings& agreement);
void appendRotationCsvHeader(std::string& out, const CalcState& state, const LabourRules& rules, bool cover);
void appendRotationCsvRows(std::string& out, const WeekSource& from, const CalcState& state,
                           const PatternNames& names, const Rotation& rotation,
                           const AgreementFindings& agreement, bool cover);
void appendRotationJson(std::string& out, const WeekSource& from, const CalcState& state,
                        const PatternNames& names, const Rotation& rotation,
                        const AgreementFindings& agreement);
