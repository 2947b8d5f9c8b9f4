#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/count.h"
#include "core/fault.h"
#include "core/week.h"

// Reads one input line: seven whole numbers, Mo to Su, separated by commas,
// blanks or tabs (at most one comma between two numbers). Gives back no week
// for a blank line or a line whose first non-blank character is '#'. A line
// end of carriage return is passed over. Any other line that is not seven
// whole numbers of 0..9999 is a BadWeek.
std::optional<Week> parseWeekLine(std::string_view line);

// A week line with its label: the text before the first colon, trimmed of
// blanks and tabs; empty when the line has no colon. The label is a view
// into the line.
struct LabelledWeek {
  std::string_view label;
  Week week{};
};

// The longest label, in characters.
inline constexpr std::size_t kLabelMaxChars = 60;

// Reads one input line that may begin with a label and a colon:
// "North depot: 6 6 6 6 6 6 6". Blank and comment lines give no week, as
// parseWeekLine. A label must be printable UTF-8 (no control characters) of
// at most kLabelMaxChars characters, and a week must follow it; anything
// else is a BadWeek.
std::optional<LabelledWeek> parseLabelledWeekLine(std::string_view line);
