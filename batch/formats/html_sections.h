#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "batch/formats/calendar_date.h"
#include "batch/formats/html_format.h"
#include "batch/formats/operator_names.h"

// The sections of a week's board. Each writes itself when the answer holds
// what it shows and nothing otherwise, so that a new section (a verdict, a
// check) is one more function in a list. They render the answer; they work
// nothing out.
namespace batch {

// What a section is given: the answer of one variant and where it stands,
// and what the board is told of the roster: its first Monday (--start) and
// its operators (--operators).
struct BoardWeek {
  const VariantAnswer& answer;
  const HtmlSide& side;
  std::string_view id;  // the week's id on the page ("w3", "w3-five"), unique
  std::optional<CalendarDay> monday = std::nullopt;
  const OperatorNames* operators = nullptr;  // null without names
  std::span<const std::string> names = {};   // the week's, in position order
};

using BoardSection = void (*)(std::string& out, const BoardWeek& week);

// The column of the figures: the figures, the best assignment's, the
// rotation's, the patterns.
std::span<const BoardSection> figureSections();

// The column of the days: the chart and the table of the days, the
// explanation.
std::span<const BoardSection> daySections();

// The column of the lines: the roster lines, or the rotation's cycle.
std::span<const BoardSection> lineSections();

}  // namespace batch
