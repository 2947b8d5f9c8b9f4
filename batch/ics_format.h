#pragma once

#include <string>

#include "batch/calendar_date.h"
#include "batch/pattern_names.h"
#include "batch/week_source.h"
#include "planning/rotation/rotation.h"

// The calendars of a week's rotation as an iCalendar stream (RFC 5545): one
// VCALENDAR per position of the cycle, for the operator who starts on that
// line in the first week and moves on a line a week. Their days off are
// all-day events, one per line of the cycle, each on that line's days off
// of the week the operator works it and repeating every n weeks for a cycle
// of n lines; the first week is the Monday on or after `start`. The calendar
// is named from the label (or the source) and the position (X-WR-CALNAME);
// the UIDs come from the source, label, cycle and start alone, so the same
// input gives the same UIDs. Lines end in CR LF and are folded at 75 octets;
// texts are escaped, and a control character never reaches the stream. A
// week without lines gives no calendar.
//
// A cycle of n lines gives n calendars of n events: a cycle longer than
// kIcsLongestCycle lines (ten years of weeks) is refused, as a BadWeek, rather
// than written as a stream that grows with the square of the week.
inline constexpr std::size_t kIcsLongestCycle = 520;
void appendRotationCalendars(std::string& out, const WeekSource& source, const PatternNames& names,
                             const planning::Rotation& rotation, CalendarDay start);

// Text as an iCalendar TEXT value: backslash, semicolon and comma escaped
// with a backslash, a line end (CR LF, CR or LF) as \n, any other control
// character and every byte that is not valid UTF-8 as U+FFFD.
void appendIcsText(std::string& out, std::string_view text);

// Appends one content line with its CR LF, folded so that no line of the
// stream is longer than 75 octets (a fold never splits a UTF-8 sequence).
void appendContentLine(std::string& out, std::string_view line);
