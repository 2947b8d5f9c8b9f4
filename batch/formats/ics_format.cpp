#include "batch/formats/ics_format.h"

#include <cstdint>
#include <vector>

#include "batch/text/escape.h"
#include "batch/text/number_text.h"
#include "core/fault.h"
#include "core/version.h"
#include "planning/assignment/roster_lines.h"

namespace batch {

namespace {

constexpr std::size_t kLineOctets = 75;
constexpr std::string_view kWeekdays[7] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};

// A 64-bit FNV-1a hash, for UIDs that stay the same from run to run.
class StableHash {
 public:
  void add(std::string_view text) {
    for (const char c : text) byte(static_cast<unsigned char>(c));
    byte(0);
  }
  void add(std::int64_t value) {
    for (int i = 0; i < 8; ++i) byte(static_cast<unsigned char>(value >> (8 * i)));
  }
  std::uint64_t value() const { return value_; }

 private:
  void byte(unsigned char b) {
    value_ ^= b;
    value_ *= 0x100000001b3ULL;
  }
  std::uint64_t value_ = 0xcbf29ce484222325ULL;
};

void appendHex(std::string& out, std::uint64_t value) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (int shift = 60; shift >= 0; shift -= 4) out += kHex[(value >> shift) & 15];
}

void appendDate(std::string& out, CalendarDay day) {
  char date[8];
  writeBasicDate(date, day);
  out.append(date, sizeof date);
}

// What every position's calendar shares of one line of the cycle: its days
// off, the first of them, its repetition and its summary.
struct CycleLine {
  int firstOff = 0;     // 0 = Monday
  std::string rule;     // RRULE:...
  std::string summary;  // SUMMARY:...
};

// The calendar's own name: "North depot, position 3 of 10".
void appendCalendarName(std::string& line, const WeekSource& source, std::size_t position,
                        std::size_t n) {
  line = "X-WR-CALNAME:";
  appendIcsText(line, source.label.empty() ? source.source : source.label);
  line += "\\, position ";
  appendNumber(line, static_cast<Count>(position));
  line += " of ";
  appendNumber(line, static_cast<Count>(n));
}

std::vector<CycleLine> cycleLines(const PatternNames& names, const planning::Rotation& r) {
  const std::size_t n = r.codes.size();
  std::vector<CycleLine> lines(n);
  for (std::size_t i = 0; i < n; ++i) {
    const planning::RosterLine line = planning::rosterLineOf(r.codes[i]);
    CycleLine& c = lines[i];
    c.rule = "RRULE:FREQ=WEEKLY";
    if (n > 1) {
      c.rule += ";INTERVAL=";
      appendNumber(c.rule, static_cast<Count>(n));
    }
    c.rule += ";WKST=MO;BYDAY=";
    bool first = true;
    for (int d = 6; d >= 0; --d) {
      if (line.off[static_cast<std::size_t>(d)]) c.firstOff = d;
    }
    for (int d = 0; d < 7; ++d) {
      if (!line.off[static_cast<std::size_t>(d)]) continue;
      if (!first) c.rule += ',';
      first = false;
      c.rule += kWeekdays[d];
    }
    c.summary = "SUMMARY:";
    appendIcsText(c.summary,
                  "Day off, line " + std::to_string(i + 1) + " (" + names.textOf(r.codes[i]) + ")");
  }
  return lines;
}

// The escapes of an iCalendar TEXT value: backslash, semicolon and comma
// after a backslash, a line end (CR LF, CR or LF) as \n, any other control
// character and a byte that is not part of valid UTF-8 as the replacement
// character.
struct IcsEscapes {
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

void appendIcsText(std::string& out, std::string_view text) {
  appendEscaped(out, text, IcsEscapes{});
}

void appendContentLine(std::string& out, std::string_view line) {
  std::size_t room = kLineOctets;
  while (line.size() > room) {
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

void appendRotationCalendars(std::string& out, const WeekSource& source, const PatternNames& names,
                             const planning::Rotation& r, CalendarDay start) {
  if (r.codes.size() > kIcsLongestCycle) {
    throw BadWeek("a rotation of " + std::to_string(r.codes.size()) +
                  " lines is too long for calendars (at most " + std::to_string(kIcsLongestCycle) +
                  ", ten years of weeks): give each depot's week on its own line");
  }
  const std::size_t n = r.codes.size();
  if (n == 0) return;
  const CalendarDay monday = mondayOnOrAfter(start);
  StableHash hash;
  hash.add(source.source);
  hash.add(source.label);
  for (int code : r.codes) hash.add(static_cast<std::int64_t>(code));
  hash.add(static_cast<std::int64_t>(monday.time_since_epoch().count()));
  std::string uidStem = "UID:rotaplan-";
  appendHex(uidStem, hash.value());
  std::string stamp = "DTSTAMP:";
  appendDate(stamp, monday);
  stamp += "T000000Z\r\n";

  const std::vector<CycleLine> lines = cycleLines(names, r);
  std::string line;
  for (std::size_t p = 0; p < n; ++p) {
    out += "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Restwise//rotaplan ";
    out += kVersion;
    out += "//EN\r\nCALSCALE:GREGORIAN\r\nMETHOD:PUBLISH\r\n";
    appendCalendarName(line, source, p + 1, n);
    appendContentLine(out, line);
    for (std::size_t l = 0; l < n; ++l) {
      // The operator of position p works line l in week (l - p) mod n.
      const std::size_t week = (l + n - p) % n;
      const CalendarDay first =
          monday + std::chrono::days{static_cast<long>(7 * week) + lines[l].firstOff};
      out += "BEGIN:VEVENT\r\n";
      out += uidStem;
      out += "-p";
      appendNumber(out, static_cast<Count>(p + 1));
      out += "-l";
      appendNumber(out, static_cast<Count>(l + 1));
      out += "@restwise\r\n";
      out += stamp;
      out += "DTSTART;VALUE=DATE:";
      appendDate(out, first);
      out += "\r\nDTEND;VALUE=DATE:";
      appendDate(out, first + std::chrono::days{1});
      out += "\r\n";
      appendContentLine(out, lines[l].rule);
      appendContentLine(out, lines[l].summary);
      out += "TRANSP:TRANSPARENT\r\nEND:VEVENT\r\n";
    }
    out += "END:VCALENDAR\r\n";
  }
}

class IcsWriter final : public FormatWriter {
 public:
  explicit IcsWriter(const WriterSetup& setup) : start_(startOf(setup)) {}

  void appendWeek(std::string& out, const WeekSource& source, const Week&,
                  const VariantAnswer& a) override {
    appendRotationCalendars(out, source, a.names, *a.answer.rotation, start_);
  }

 private:
  static CalendarDay startOf(const WriterSetup& setup) {
    if (!setup.start) throw InternalError("the calendars without their first day");
    return *setup.start;
  }

  const CalendarDay start_;
};

}  // namespace

const Format kIcsFormat{
    .name = "ics",
    .help =
        "  --format ics       with --rotation: the days off of each position of the\n"
        "                     cycle as an iCalendar calendar (RFC 5545)\n",
    .needsRotation = true,
    .needsStart = true,
    .makeWriter = makeWriterOf<IcsWriter>,
};

}  // namespace batch
