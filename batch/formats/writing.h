#pragma once

#include <optional>
#include <string>

#include "batch/formats/calendar_date.h"
#include "batch/formats/operator_names.h"

// How the answers are written, beyond what the planner answers: the format
// and what the formats that take them are told by the command line.
namespace batch {

struct Format;

struct Writing {
  const Format* format = nullptr;  // the options set it: the report unless --format names another
  // --start as given: the calendars, the board's dates and the dated roster
  // begin on the Monday on or after it.
  std::optional<CalendarDay> start;
  std::string title;           // --title: the board's; empty for none
  OperatorNames operators;     // --operators, once the run has read them
  std::string operatorsFile;   // the file --operators names; empty for none
  std::string calendarFolder;  // --output-dir: a calendar file per position; empty for none
  int position = 0;            // --position: that position's calendar alone; 0 for every one
  int weeks = 0;               // --weeks: the dated roster's weeks; 0 for one turn of the cycle
};

}  // namespace batch
