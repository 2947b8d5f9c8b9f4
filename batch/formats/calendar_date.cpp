/*
 * Converts between calendar days and fixed-width date text, and steps a day forward to a Monday.
 * Parsing checks the shape, then the digits and the year's range, then the calendar itself; the
 * writers split a day into year, month and day and pad each with zeros.
 */
#include "batch/formats/calendar_date.h"

namespace batch {

namespace {

// The digits text[at..at+count) as a number, or -1 when one is no digit.
int digitsAt(std::string_view text, std::size_t at, std::size_t count) {
  // The index is not tested, so the caller must know that text reaches at + count.
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// Fills from the last digit back, so 7 in two digits gives "07". Digits beyond count are dropped
// and no terminator is written.
void writeDigits(char* to, int value, int count) {
  for (int i = count - 1; i >= 0; --i) {
    to[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

}  // namespace

std::optional<CalendarDay> parseIsoDate(std::string_view text) {
  using namespace std::chrono;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const int y = digitsAt(text, 0, 4), m = digitsAt(text, 5, 2), d = digitsAt(text, 8, 2);
  // The lower bound also turns away the -1 that digitsAt gives for a bad year.
  if (y < kFirstStartYear || y > kLastStartYear || m < 0 || d < 0) return std::nullopt;
  const year_month_day date{year{y}, month{static_cast<unsigned>(m)},
                            day{static_cast<unsigned>(d)}};
  // Without this check sys_days would roll 2023-02-30 over to 2 March.
  if (!date.ok()) return std::nullopt;
  return sys_days{date};
}

CalendarDay mondayOnOrAfter(CalendarDay day) {
  using namespace std::chrono;
  // Weekdays subtract modulo 7, giving 0 to 6 days: 5 from a Wednesday, 0 from a Monday.
  return day + (Monday - weekday{day});
}

void writeBasicDate(char* to, CalendarDay day) {
  const std::chrono::year_month_day date{day};
  writeDigits(to, static_cast<int>(date.year()), 4);
  writeDigits(to + 4, static_cast<int>(static_cast<unsigned>(date.month())), 2);
  writeDigits(to + 6, static_cast<int>(static_cast<unsigned>(date.day())), 2);
}

void appendIsoDate(std::string& out, CalendarDay day) {
  const std::chrono::year_month_day date{day};
  char text[10];
  writeDigits(text, static_cast<int>(date.year()), 4);
  text[4] = '-';
  writeDigits(text + 5, static_cast<int>(static_cast<unsigned>(date.month())), 2);
  text[7] = '-';
  writeDigits(text + 8, static_cast<int>(static_cast<unsigned>(date.day())), 2);
  out.append(text, sizeof text);
}

std::string_view weekdayName(CalendarDay day) {
  static constexpr std::string_view kNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                 "Thursday", "Friday", "Saturday"};
  return kNames[std::chrono::weekday{day}.c_encoding()];
}

}  // namespace batch
