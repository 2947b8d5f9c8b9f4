#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/count.h"
#include "core/week.h"

// A line or week that cannot be worked out; what() says why.
class BadWeek : public std::runtime_error {
 public:
  explicit BadWeek(const std::string& why) : std::runtime_error(why) {}
};

// Reads one input line: seven whole numbers, Mo to Su, separated by commas,
// blanks or tabs (at most one comma between two numbers). Gives back no week
// for a blank line or a line whose first non-blank character is '#'. A line
// end of carriage return is passed over. Any other line that is not seven
// whole numbers of 0..9999 is a BadWeek.
std::optional<Week> parseWeekLine(std::string_view line);
