#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The days of the calendar that the calendars of the rotation, the board's
// dates and the dated roster count from: the dates --start takes, the Monday
// a cycle starts on, a day as iCalendar and as ISO 8601 write it, and the
// longest cycle they date.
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

// The day as ISO 8601 writes it, YYYY-MM-DD, appended.
void appendIsoDate(std::string& out, CalendarDay day);

// The name of the day of the week in English: "Monday".
std::string_view weekdayName(CalendarDay day);

// The longest cycle that is dated, in lines (ten years of weeks), and the
// most positions and weeks that --position and --weeks take: a cycle of n
// lines gives n calendars of n events, a stream that grows with the square
// of the cycle, so a longer one is refused rather than written.
inline constexpr std::size_t kLongestDatedCycle = 520;

// The line of a cycle of n lines that the operator of position p works in
// week w from the first (positions, lines and weeks from 0): the operator
// starts on line p and moves on a line a week.
inline std::size_t lineWorked(std::size_t position, std::size_t week, std::size_t n) {
  return (position + week) % n;
}

}  // namespace batch
