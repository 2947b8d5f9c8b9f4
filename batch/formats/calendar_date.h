#pragma once

#include <chrono>
#include <optional>
#include <string_view>

// The days of the calendar that the calendars of the rotation count from: the
// dates --start takes, the Monday a cycle starts on, and a day as iCalendar
// writes it.
namespace batch {

// A day of the calendar, as the calendars of the rotation count from it.
using CalendarDay = std::chrono::sys_days;

// The dates the calendars may start from: far enough on either side for any
// roster, and every date of a cycle of the longest kind after them still has
// a year of four digits.
inline constexpr int kFirstStartYear = 1900;
inline constexpr int kLastStartYear = 2999;

// A date written YYYY-MM-DD (ISO 8601, digits only, a real day of a year from
// kFirstStartYear to kLastStartYear); nothing for any other text.
std::optional<CalendarDay> parseIsoDate(std::string_view text);

// The Monday of the day, or the first Monday after it.
CalendarDay mondayOnOrAfter(CalendarDay day);

// The day as iCalendar writes a date: YYYYMMDD, eight characters at `to`.
void writeBasicDate(char* to, CalendarDay day);

}  // namespace batch
