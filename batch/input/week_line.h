#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/count.h"
#include "core/fault.h"
#include "core/week.h"

// The week lines of the input: seven counts after an optional label, and the
// pieces of them that the delimited rows read the same way.
namespace batch {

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
// else is a BadWeek. A label without its colon before seven numbers
// ("North depot 6 6 6 6 6 6 6") is told so, with the line as it reads.
std::optional<LabelledWeek> parseLabelledWeekLine(std::string_view line);

// The common line read in one pass: seven numbers of plain digits within
// the day range, separated as parseWeekLine takes them, with nothing else
// but blanks and tabs around them and a carriage return at the end; the
// week parseLabelledWeekLine gives for it. False for any other line, which
// then goes the whole way (a label, a sign, a comment, a blank line, and
// every line that is not a week, with its message).
bool plainWeekLine(std::string_view line, Week& week);

// The pieces of a week line that the delimited rows read the same way.

// True for a line that gives no week: blank (but for a carriage return at
// its end) or a comment, whose first non-blank character is '#'.
bool isBlankOrComment(std::string_view line);

// The days as the messages of the input name them, Monday first.
inline constexpr const char* kDayShortNames[7] = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};

// Where a label may stand, as a bad line's message says it.
inline constexpr const char* kLabelForms =
    "a label ends with a colon or stands in the first column";

// Throws a BadWeek unless the label is printable UTF-8 of at most
// kLabelMaxChars characters: no control character, and none of the
// invisible characters that steer the direction or the breaks of the text
// around them (isFormatControl: a label shown on the board or in a report
// line cannot turn the text after it around). The one check of the names
// that the outputs show: labels, and the operators' names.
void checkLabel(std::string_view label);

// The count of the day (0 for Monday) written as `item`: a whole number of
// 0..kDayRunsMax, or a BadWeek that says what is wrong.
Count dayCount(int day, std::string_view item);

// True for digits in groups of three after the first, apart at ',', '.',
// '\'' or a blank: "1,234", "12.345.678".
bool hasThousandsSeparators(std::string_view item);

// Why `item` is no count: it is not a whole number, and when it has
// thousands separators, that numbers have none.
std::string notAWholeNumber(std::string_view item);

}  // namespace batch
