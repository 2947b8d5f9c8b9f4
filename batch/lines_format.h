#pragma once

#include <span>
#include <string>

#include "batch/week_source.h"
#include "core/week.h"
#include "planning/assignment/roster_lines.h"

struct CalcState;

// The roster lines of the weeks as comma-separated values: a header line,
// then one row per full-week run: source, label, line (1, 2, ... within the
// week), and for each day Mo to Su "OFF" or "ON".
void appendLinesHeader(std::string& out, const CalcState& state);
void appendLinesRows(std::string& out, const WeekSource& source, std::span<const planning::RosterLine> lines);

// The roster lines of a week as one JSON object on one line: source, label,
// days, and lines, one seven-letter string per line, a letter per day Mo to
// Su: "O" for a day off, "W" for a work day ("OOWWWWO": Mo, Tu and Su off).
void appendLinesJson(std::string& out, const WeekSource& source, const Week& days,
                     std::span<const planning::RosterLine> lines);
