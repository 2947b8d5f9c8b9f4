#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "batch/formats/format.h"

// The calendars of each week's rotation as iCalendar (RFC 5545). Each
// position of a cycle of n lines is an operator: the one who starts on that
// line in the first week and moves on a line a week. Their days off are
// all-day events, one per line of the cycle, each on that line's days off of
// the week the operator works it and repeating every n weeks; the first week
// is that of the Monday on or after --start. Each event names the depot (the
// label, or the source when there is none), the position and, with
// --operators, the operator.
//
// On standard output the run is one VCALENDAR holding the events of every
// position of every week (of the position --position names, with it): a
// stream of one calendar is what every client imports, where some refuse or
// merge several. With --output-dir each position is a file of its own in the
// folder, one VCALENDAR named "LABEL, position P of N: OPERATOR", and the
// output lists the files written, a name a line (calendar_files.h).
//
// The UIDs come from the source, label, cycle and start alone, so the same
// input gives the same UIDs. Lines end in CR LF and are folded at 75 octets;
// texts are escaped, and a control character never reaches the stream. A
// week without lines gives no event. A cycle longer than kLongestDatedCycle
// lines is refused, as a BadWeek, rather than written as a stream that grows
// with the square of the week.
namespace batch {

extern const Format kIcsFormat;

// Text as an iCalendar TEXT value: backslash, semicolon and comma escaped
// with a backslash, a line end (CR LF, CR or LF) as \n, any other control
// character and every byte that is not valid UTF-8 as U+FFFD.
void appendIcsText(std::string& out, std::string_view text);

// Appends one content line with its CR LF, folded so that no line of the
// stream is longer than 75 octets (a fold never splits a UTF-8 sequence).
void appendContentLine(std::string& out, std::string_view line);

}  // namespace batch
