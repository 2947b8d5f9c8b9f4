/*
 * Turns a week's rotation into all-day iCalendar events for the days off, one repeating event per
 * cycle line and position. The work common to all positions of a week (rules, line texts, UID
 * stem, stamp) is done once in WeekCalendars, and appendEvents then shifts the dates for each
 * position. Without a folder the run is one calendar: the header opens it, the weeks add events
 * and the footer closes it, so the calls must come in that order. With a folder each position gets
 * a complete calendar file, and the output carries just the file names. Text is escaped first and
 * folded last, as a fold may fall inside an escaped text.
 */
#include "batch/formats/ics_format.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "batch/formats/calendar_files.h"
#include "batch/text/escape.h"
#include "batch/text/number_text.h"
#include "core/fault.h"
#include "core/version.h"
#include "planning/assignment/roster_lines.h"

namespace batch {

namespace {

// Counts the octets before the CR LF.
constexpr std::size_t kLineOctets = 75;
// Indexed like the off flags of a roster line, 0 for Monday, so cycleLines uses one index for
// both.
constexpr std::string_view kWeekdays[7] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};

// A 64-bit FNV-1a hash, for UIDs that stay the same from run to run.
class StableHash {
 public:
  // The closing zero byte keeps the borders between texts: "ab" then "c" hashes differently from
  // "a" then "bc".
  void add(std::string_view text) {
    for (const char c : text) byte(static_cast<unsigned char>(c));
    byte(0);
  }
  // Takes the low byte first by shifting, so the hash does not depend on the machine's byte order.
  // The width is fixed, so no closing byte is needed.
  void add(std::int64_t value) {
    for (int i = 0; i < 8; ++i) byte(static_cast<unsigned char>(value >> (8 * i)));
  }
  std::uint64_t value() const { return value_; }

 private:
  // FNV-1a mixes the byte in before it multiplies, and the product wraps modulo 2^64. Any change
  // here changes the UIDs, and a client would then take a repeated import for new events.
  void byte(unsigned char b) {
    value_ ^= b;
    value_ *= 0x100000001b3ULL;
  }
  std::uint64_t value_ = 0xcbf29ce484222325ULL;
};

// Gives sixteen digits, highest first, with leading zeros kept: 0x1f ends in 001f after twelve
// more zeros.
void appendHex(std::string& out, std::uint64_t value) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (int shift = 60; shift >= 0; shift -= 4) out += kHex[(value >> shift) & 15];
}

// The buffer has no room for a closing zero, so the append goes by its size.
void appendDate(std::string& out, CalendarDay day) {
  char date[8];
  writeBasicDate(date, day);
  out.append(date, sizeof date);
}

// What every position's calendar shares of one line of the cycle: its days
// off, the first of them, its repetition and what its event says of it.
struct CycleLine {
  int firstOff = 0;  // 0 = Monday
  std::string rule;  // RRULE:...
  std::string line;  // "line 5 (Mo/Tu)", escaped
};

// Gives one entry per line, in cycle order. In a cycle of 10, a line with Monday and Tuesday off
// gets firstOff 0 and RRULE:FREQ=WEEKLY;INTERVAL=10;WKST=MO;BYDAY=MO,TU.
std::vector<CycleLine> cycleLines(const PatternNames& names, const planning::Rotation& r) {
  const std::size_t n = r.codes.size();
  std::vector<CycleLine> lines(n);
  for (std::size_t i = 0; i < n; ++i) {
    const planning::RosterLine line = planning::rosterLineOf(r.codes[i]);
    CycleLine& c = lines[i];
    c.rule = "RRULE:FREQ=WEEKLY";
    // A cycle of one line repeats every week, which is what a rule without INTERVAL means.
    if (n > 1) {
      c.rule += ";INTERVAL=";
      appendNumber(c.rule, static_cast<Count>(n));
    }
    // With an interval above 1 the week's first day decides which days fall in the same week, so
    // it is tied to Monday like the roster lines.
    c.rule += ";WKST=MO;BYDAY=";
    bool first = true;
    // Runs backwards so that the earliest day off is written last: for Saturday and Sunday it sets
    // 6, then 5, and 5 stays.
    for (int d = 6; d >= 0; --d) {
      if (line.off[static_cast<std::size_t>(d)]) c.firstOff = d;
    }
    for (int d = 0; d < 7; ++d) {
      if (!line.off[static_cast<std::size_t>(d)]) continue;
      if (!first) c.rule += ',';
      first = false;
      c.rule += kWeekdays[d];
    }
    appendIcsText(c.line, "line " + std::to_string(i + 1) + " (" + names.textOf(r.codes[i]) + ")");
  }
  return lines;
}

// The escapes of an iCalendar TEXT value: backslash, semicolon and comma
// after a backslash, a line end (CR LF, CR or LF) as \n, any other control
// character and a byte that is not part of valid UTF-8 as the replacement
// character.
struct IcsEscapes {
  // An empty result means that the character needs no backslash.
  std::string_view marked(char c) const {
    switch (c) {
      case '\\':
        return "\\\\";
      case ';':
        return "\\;";
      case ',':
        return "\\,";
      default:
        return {};
    }
  }
  // Returns how many bytes of rest it has dealt with. CR LF counts as 2, so it gives one \n and
  // not two.
  std::size_t control(std::string& out, std::string_view rest, std::size_t length) const {
    if (rest[0] == '\r' || rest[0] == '\n') {
      out += "\\n";
      return rest.starts_with("\r\n") ? 2 : 1;
    }
    out += kReplacementCharacter;
    return length;
  }
  void invalid(std::string& out, unsigned char) const { out += kReplacementCharacter; }
};

}  // namespace

// Escapes without folding; the caller passes the finished line to appendContentLine.
void appendIcsText(std::string& out, std::string_view text) {
  appendEscaped(out, text, IcsEscapes{});
}

// Takes the line without its CR LF. 200 ASCII octets become pieces of 75, 74 and 51, the later
// ones each after a blank. The line must be valid UTF-8: a sequence then has at most three
// continuation bytes, so the cut moves back by three at most and every round makes progress.
void appendContentLine(std::string& out, std::string_view line) {
  std::size_t room = kLineOctets;
  while (line.size() > room) {
    // The octet at cut is the first of the next piece; the loop's condition keeps it within the
    // line.
    std::size_t cut = room;
    // Back to the start of a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    out.append(line.substr(0, cut));
    out += "\r\n ";
    line.remove_prefix(cut);
    room = kLineOctets - 1;  // after the blank that continues the line
  }
  out.append(line);
  out += "\r\n";
}

namespace {

// "North depot, position 3 of 10", escaped; the source stands for a week
// without a label.
std::string positionText(const WeekSource& source, std::size_t position, std::size_t n) {
  std::string text;
  appendIcsText(text, source.label.empty() ? source.source : source.label);
  // This comma is already escaped, as it is added after appendIcsText. Escaping the result again
  // would double the backslash.
  text += "\\, position ";
  appendNumber(text, static_cast<Count>(position));
  text += " of ";
  appendNumber(text, static_cast<Count>(n));
  return text;
}

// The name must come escaped, since it is only folded here. The calendar stays open until
// kCalendarEnd is appended.
void appendCalendarOpening(std::string& out, std::string_view name) {
  out += "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Restwise//rotaplan ";
  out += kVersion;
  out += "//EN\r\nCALSCALE:GREGORIAN\r\nMETHOD:PUBLISH\r\n";
  std::string line = "X-WR-CALNAME:";
  line += name;
  appendContentLine(out, line);
}

constexpr std::string_view kCalendarEnd = "END:VCALENDAR\r\n";

// One week's rotation as the calendars take it: the lines of its cycle and
// what every event of it shares.
class WeekCalendars {
 public:
  // Keeps a reference to the source, which must outlive this object. The hash leaves out the
  // operators' names, so a change of operator keeps the UIDs, while another order of the lines
  // changes them.
  WeekCalendars(const WeekSource& source, const PatternNames& names, const planning::Rotation& r,
                CalendarDay monday)
      : source_(source), n_(r.codes.size()), monday_(monday), lines_(cycleLines(names, r)) {
    StableHash hash;
    hash.add(source.source);
    hash.add(source.label);
    for (int code : r.codes) hash.add(static_cast<std::int64_t>(code));
    hash.add(static_cast<std::int64_t>(monday.time_since_epoch().count()));
    uidStem_ = "UID:rotaplan-";
    appendHex(uidStem_, hash.value());
    // The stamp comes from the first Monday and not from the clock, so that the same input gives
    // the same output.
    stamp_ = "DTSTAMP:";
    appendDate(stamp_, monday);
    stamp_ += "T000000Z\r\n";
  }

  std::size_t size() const { return n_; }

  // The calendar name of a position (from 1): "North depot, position 3 of
  // 10: Jane Doe".
  std::string calendarName(std::size_t position, std::string_view who) const {
    std::string name = positionText(source_, position, n_);
    if (!who.empty()) {
      name += ": ";
      appendIcsText(name, who);
    }
    return name;
  }

  // The events of the operator of a position (from 1), named `who` (empty
  // without names).
  void appendEvents(std::string& out, std::size_t position, std::string_view who) {
    const std::size_t p = position - 1;
    summary_ = "SUMMARY:Day off: ";
    summary_ += positionText(source_, position, n_);
    if (!who.empty()) {
      summary_ += " (";
      appendIcsText(summary_, who);
      summary_ += ')';
    }
    summary_ += "\\, ";
    // Everything up to here is the same for all events of the position; each round cuts the
    // summary back to this length and adds its line.
    const std::size_t summaryStem = summary_.size();
    for (std::size_t l = 0; l < n_; ++l) {
      // The operator of position p works line l in week (l - p) mod n.
      const std::size_t week = (l + n_ - p) % n_;
      // With n = 10, position 3 (p = 2) and the first line (l = 0), week is (0 + 10 - 2) mod 10 =
      // 8, so the event starts 56 days plus firstOff after the Monday. Adding n before taking p
      // off keeps the unsigned value from wrapping.
      const CalendarDay first =
          monday_ + std::chrono::days{static_cast<long>(7 * week) + lines_[l].firstOff};
      out += "BEGIN:VEVENT\r\n";
      // Position and line complete the stem, as in -p3-l5, so the events of one week have
      // different UIDs.
      out += uidStem_;
      out += "-p";
      appendNumber(out, static_cast<Count>(position));
      out += "-l";
      appendNumber(out, static_cast<Count>(l + 1));
      out += "@restwise\r\n";
      out += stamp_;
      out += "DTSTART;VALUE=DATE:";
      appendDate(out, first);
      // The end date of an all-day event is exclusive, so one day off ends on the next day.
      out += "\r\nDTEND;VALUE=DATE:";
      appendDate(out, first + std::chrono::days{1});
      out += "\r\n";
      appendContentLine(out, lines_[l].rule);
      summary_.resize(summaryStem);
      summary_ += lines_[l].line;
      appendContentLine(out, summary_);
      // Transparent events do not make the operator appear busy.
      out += "TRANSP:TRANSPARENT\r\nEND:VEVENT\r\n";
    }
  }

 private:
  const WeekSource& source_;
  const std::size_t n_;
  const CalendarDay monday_;
  const std::vector<CycleLine> lines_;
  std::string uidStem_;
  std::string stamp_;
  std::string summary_;
};

class IcsWriter final : public FormatWriter {
 public:
  // A position of 0 stands for all of them. Whether folder_ is set decides between files and one
  // stream in the methods below.
  explicit IcsWriter(const WriterSetup& setup)
      : monday_(mondayOf(setup.writing)),
        operators_(setup.writing.operators),
        position_(static_cast<std::size_t>(setup.writing.position)) {
    if (!setup.writing.calendarFolder.empty()) folder_.emplace(setup.writing.calendarFolder);
  }

  // With a folder the output is a list of file names, which calendar lines would spoil.
  void appendHeader(std::string& out) const override {
    if (folder_) return;
    std::string name = "Days off of the rotation";
    if (position_ > 0) name = "Days off of position " + std::to_string(position_);
    appendCalendarOpening(out, name);
  }
  void appendFooter(std::string& out) const override {
    if (!folder_) out += kCalendarEnd;
  }

  // Clears the note before anything can throw or return, so that a week does not show the note of
  // the one before.
  void appendWeek(std::string& out, const WeekSource& source, const Week&,
                  const VariantAnswer& a) override {
    const planning::Rotation& r = *a.answer.rotation;
    note_.clear();
    // Every position has an event for every line, so n lines give n * n events. The check comes
    // before any output, so a refused week adds nothing to out.
    if (r.codes.size() > kLongestDatedCycle) {
      throw BadWeek("a rotation of " + std::to_string(r.codes.size()) +
                    " lines is too long for calendars (at most " +
                    std::to_string(kLongestDatedCycle) +
                    ", ten years of weeks): give each depot's week on its own line");
    }
    const std::size_t n = r.codes.size();
    const std::span<const std::string> names = operators_.of(source.label);
    note_ = extraNamesNote(names, n);
    if (n == 0) return;
    // Position 12 in a cycle of 10 gives a note and no events, and the run goes on with the next
    // week. Position 0 does not get here.
    if (position_ > n) {
      if (!note_.empty()) note_ += "; ";
      note_ += "position " + std::to_string(position_) + " is beyond the cycle's " +
               std::to_string(n) + ": no calendar";
      return;
    }
    WeekCalendars week(source, a.names, r, monday_);
    const std::size_t first = position_ > 0 ? position_ : 1;
    const std::size_t last = position_ > 0 ? position_ : n;
    for (std::size_t p = first; p <= last; ++p) {
      const std::string_view who = operatorOf(operators_, names, p - 1);
      if (!folder_) {
        week.appendEvents(out, p, who);
        continue;
      }
      file_.clear();
      appendCalendarOpening(file_, week.calendarName(p, who));
      week.appendEvents(file_, p, who);
      file_ += kCalendarEnd;
      const std::string name = calendarFileName(source, p, n, who);
      folder_->write(name, file_);
      // Listed after the write has returned, so a write that throws leaves no name in the list.
      out += name;
      out += '\n';
    }
  }

  std::string_view weekNote() const override { return note_; }

 private:
  // Called while the members are being initialised, so it is static and uses none of them. A start
  // on a Wednesday gives the Monday five days later.
  static CalendarDay mondayOf(const Writing& writing) {
    if (!writing.start) throw InternalError("the calendars without their first day");
    return mondayOnOrAfter(*writing.start);
  }

  const CalendarDay monday_;
  // Refers to the run's settings, which must outlive the writer.
  const OperatorNames& operators_;
  const std::size_t position_;  // 0: every one
  std::optional<CalendarFolder> folder_;
  std::string file_;  // the calendar file being made
  std::string note_;
};

}  // namespace

// The writer relies on both needs: appendWeek reads the rotation without a null check, and
// mondayOf throws when there is no start.
const Format kIcsFormat{
    .name = "ics",
    .help =
        "  --format ics       with --rotation and --start: the days off of each\n"
        "                     position of the cycle as iCalendar (RFC 5545), one\n"
        "                     calendar for the run, or a file per position with\n"
        "                     --output-dir\n",
    .needsRotation = true,
    .needsStart = true,
    .takes = {.start = true, .operators = true, .calendarFiles = true},
    .makeWriter = makeWriterOf<IcsWriter>,
};

}  // namespace batch
