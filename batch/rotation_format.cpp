/*
 * Appends one week's cycle of roster lines to the caller's string, as report text, csv rows or a
 * JSON object. Each format walks `r.codes` in cycle order and has planning::rosterLineOf turn a
 * code into its days on and off. Stretches, gaps and verdicts are taken from the Rotation as they
 * stand and are not worked out again, so the formats cannot disagree on them. The csv header and
 * its rows are separate calls that must get the same rules, since those decide whether the verdict
 * column is there.
 */
#include "batch/rotation_format.h"

#include <array>

#include "batch/json_fields.h"
#include "batch/number_text.h"
#include "batch/paragraph.h"
#include "batch/quoted_text.h"
#include "batch/rules_text.h"
#include "core/calc_state.h"
#include "core/pattern_codes.h"
#include "planning/assignment/roster_lines.h"

namespace {

// The width of the sentences below the cycle.
constexpr std::size_t kReportWidth = 72;

// Searches `names.codes` for the code and gives back the text at the same index, so the two lists
// must run in parallel. The result refers into `names` and is good only as long as that lives. A
// code that is not listed gives an empty text.
const std::string& textOf(const PatternNames& names, int code) {
  for (std::size_t i = 0; i < names.codes.size(); ++i) {
    if (names.codes[i] == code) return names.texts[i];
  }
  // Static, because the function gives back a reference: a local string would be gone when the
  // caller reads it.
  static const std::string none;
  return none;
}

// The rules in force, the verdict on them and what stands in the way.
void appendRulesJson(std::string& out, const planning::Rotation& r,
                     const planning::LabourRules& rules, const PatternNames& names) {
  const planning::BlockRules& b = rules.blocks;
  out += ",\"rules\":{\"minWorkDays\":";
  appendNumber(out, b.minWorkDays);
  appendJsonValue(out, "maxWorkDays", b.maxWorkDays);
  appendJsonValue(out, "minDaysOff", b.minDaysOff);
  appendJsonKey(out, "maxDaysOff");
  // A bound at or above kNoBlockLimit stands for no limit. It is written as null, so that a reader
  // does not take the marker for a number of days.
  if (b.maxDaysOff < planning::kNoBlockLimit) {
    appendNumber(out, b.maxDaysOff);
  } else {
    out += "null";
  }
  appendJsonKey(out, "weekendsOff");
  if (rules.weekendsOff.given()) {
    appendJsonString(out, planning::weekendRuleText(rules.weekendsOff));
  } else {
    out += "null";
  }
  out += '}';
  appendJsonKey(out, "verdict");
  appendJsonString(out, verdictKey(r.verdict));
  appendJsonKey(out, "smallestMaxWorkDaysProven");
  out += r.smallestMaxWorkDaysProven ? "true" : "false";
  const planning::CycleFigures& f = r.figures;
  out += ",\"figures\":{\"longestWork\":";
  appendNumber(out, f.longestWork);
  appendJsonValue(out, "shortestWork", f.shortestWork);
  appendJsonValue(out, "longestOff", f.longestOff);
  appendJsonValue(out, "shortestOff", f.shortestOff);
  // Left out, not null, when no weekend rule was given; the rules object above says null in that
  // case.
  if (rules.weekendsOff.given()) appendJsonValue(out, "fewestWeekendsOff", f.fewestWeekendsOff);
  out += '}';
  const planning::CycleShortfall& s = r.shortfall;
  out += ",\"shortfall\":{\"workDaysOver\":";
  appendNumber(out, s.workDaysOver);
  appendJsonValue(out, "workDaysUnder", s.workDaysUnder);
  appendJsonValue(out, "daysOffOver", s.daysOffOver);
  appendJsonValue(out, "daysOffUnder", s.daysOffUnder);
  appendJsonValue(out, "weekendsShort", s.weekendsShort);
  out += "},\"withoutRule\":{";
  // The rule is the key and the verdict its value, so a rule listed twice would give the object
  // the same key twice.
  for (std::size_t i = 0; i < r.withoutRule.size(); ++i) {
    if (i > 0) out += ',';
    appendJsonString(out, planning::ruleKey(r.withoutRule[i].rule));
    out += ':';
    appendJsonString(out, verdictKey(r.withoutRule[i].withoutIt));
  }
  out += "},\"faultyLines\":[";
  for (std::size_t i = 0; i < r.faultyLines.size(); ++i) {
    if (i > 0) out += ',';
    out += "{\"pattern\":";
    appendJsonString(out, textOf(names, r.faultyLines[i].code));
    out += ",\"fault\":";
    appendJsonString(out, planning::faultKey(r.faultyLines[i].fault));
    out += '}';
  }
  out += ']';
}

}  // namespace

// With a label the first line reads like "North depot (weeks.txt:3): rotation of 7 lines for 5 5 5
// 5 5 5 5"; without one the source alone names the week.
void appendRotationReport(std::string& out, const WeekSource& from, const CalcState& s,
                          const PatternNames& names, const planning::Rotation& r,
                          const planning::LabourRules& rules) {
  if (!from.label.empty()) {
    out += visibleText(from.label, 60);
    out += " (";
    out += visibleText(from.source, 200);
    out += ")";
  } else {
    out += visibleText(from.source, 200);
  }
  out += ": rotation of ";
  appendNumber(out, static_cast<Count>(r.codes.size()));
  out += r.codes.size() == 1 ? " line" : " lines";
  out += " for";
  for (int d = 1; d <= 7; ++d) {
    out += ' ';
    appendNumber(out, s.enteredRuns[d]);
  }
  out += "\n\n";
  // Returns before the table, as the figures below would describe a cycle without lines.
  if (r.codes.empty()) {
    out += "No full-week runs, no lines to rotate.\n\n";
    return;
  }
  out += "Line ";
  for (int d = 1; d <= 7; ++d) out += "  " + s.DayName[d] + " ";
  out += "  Days off\n";
  std::string number;
  for (std::size_t i = 0; i < r.codes.size(); ++i) {
    number.clear();
    appendNumber(number, static_cast<Count>(i + 1));
    // Sets the number right in four columns: 7 gets three blanks, 12 gets two. The test comes
    // before the subtraction because sizes are unsigned: 4 - 5 would wrap round to a huge count of
    // blanks.
    out.append(number.size() < 4 ? 4 - number.size() : 0, ' ');
    out += number;
    out += ' ';
    // Both cells are five characters wide, like a heading made of a two-letter day name, so the
    // columns line up only while they stay so.
    for (bool off : planning::rosterLineOf(r.codes[i]).off) out += off ? "  OFF" : "  ON ";
    out += "  ";
    out += textOf(names, r.codes[i]);
    if (pattern_codes::weekendOff(r.codes[i])) out += "  (weekend off)";
    out += '\n';
  }
  out += '\n';
  // The other branch is for a rotation that misses the work-stretch limit when nothing beyond that
  // limit was asked. With further rules the measured stretch is shown beside the limit even if it
  // is longer, and the verdict sentences below tell the rest.
  if (r.feasible() || rotationHasRuleVerdict(r)) {
    out += "Longest work stretch: ";
    appendNumber(out, r.figures.longestWork);
    out += " days (at most ";
    appendNumber(out, rules.blocks.maxWorkDays);
    out += ")\n";
  } else {
    out += "No order keeps every work stretch within ";
    appendNumber(out, rules.blocks.maxWorkDays);
    out += " days. The least any order can do is ";
    appendNumber(out, r.smallestMaxWorkDays);
    out += ", as this one does.\nLongest work stretch: ";
    appendNumber(out, r.figures.longestWork);
    out += " days\n";
  }
  out += "Weekend-off lines: ";
  appendNumber(out, static_cast<Count>(r.weekendLines.size()));
  out += " of ";
  appendNumber(out, static_cast<Count>(r.codes.size()));
  out += "\nLargest gap between weekend-off lines: ";
  if (r.weekendLines.empty()) {
    out += "none";
  } else {
    appendNumber(out, r.largestWeekendGap);
    out += r.largestWeekendGap == 1 ? " week" : " weeks";
  }
  out += '\n';
  // With rules beyond the work stretch the verdict is spelled out; otherwise only lines that break
  // a rule by themselves are named, and the text may be empty. The empty line before it is written
  // only when there is a text.
  const std::string said = rotationHasRuleVerdict(r) ? rotationVerdictSentences(r, rules, names)
                                                     : faultyLinesSentence(r, names);
  if (!said.empty()) {
    out += '\n';
    forEachLineOf(said, kReportWidth, [&](std::string_view line) {
      out += line;
      out += '\n';
    });
  }
  out += '\n';
}

void appendRotationCsvHeader(std::string& out, const CalcState& s, const planning::LabourRules& rules) {
  out += "source,label,position,pattern";
  for (int d = 1; d <= 7; ++d) out += "," + s.DayName[d];
  if (rules.beyondWorkStretch()) out += ",verdict";
  out += '\n';
}

// The verdict belongs to the whole rotation and is repeated on each of its rows. The pattern text
// goes out unquoted, unlike source and label, so it must hold no comma, quote or line break. A
// rotation without lines adds no row.
void appendRotationCsvRows(std::string& out, const WeekSource& from, const PatternNames& names,
                           const planning::Rotation& r, const planning::LabourRules& rules) {
  for (std::size_t i = 0; i < r.codes.size(); ++i) {
    appendCsvField(out, from.source);
    out += ',';
    appendCsvField(out, from.label);
    out += ',';
    appendNumber(out, static_cast<Count>(i + 1));
    out += ',';
    out += textOf(names, r.codes[i]);
    for (bool off : planning::rosterLineOf(r.codes[i]).off) out += off ? ",OFF" : ",ON";
    if (rules.beyondWorkStretch()) {
      out += ',';
      out += verdictKey(r.verdict);
    }
    out += '\n';
  }
}

void appendRotationJson(std::string& out, const WeekSource& from, const CalcState& s,
                        const PatternNames& names, const planning::Rotation& r,
                        const planning::LabourRules& rules) {
  out += "{\"source\":";
  appendJsonString(out, from.source);
  out += ",\"label\":";
  appendJsonString(out, from.label);
  out += ",\"days\":[";
  for (int d = 1; d <= 7; ++d) {
    if (d > 1) out += ',';
    appendNumber(out, s.enteredRuns[d]);
  }
  out += "],\"runCount\":";
  appendNumber(out, s.runCount);
  out += ",\"rotation\":{\"lines\":[";
  for (std::size_t i = 0; i < r.codes.size(); ++i) {
    if (i > 0) out += ',';
    out += '"';
    // One letter a day, Monday first, so a line with only the weekend off reads "WWWWWOO".
    for (bool off : planning::rosterLineOf(r.codes[i]).off) out += off ? 'O' : 'W';
    out += '"';
  }
  out += "],\"longestStretch\":";
  appendNumber(out, r.figures.longestWork);
  out += ",\"maxWorkDays\":";
  appendNumber(out, rules.blocks.maxWorkDays);
  out += ",\"feasible\":";
  out += r.feasible() ? "true" : "false";
  out += ",\"smallestMaxWorkDays\":";
  appendNumber(out, r.smallestMaxWorkDays);
  out += ",\"weekendLines\":[";
  for (std::size_t i = 0; i < r.weekendLines.size(); ++i) {
    if (i > 0) out += ',';
    appendNumber(out, r.weekendLines[i]);
  }
  out += "],\"largestWeekendGap\":";
  // Written even when weekendLines is empty, where the report says "none"; a reader has to look at
  // that list first.
  appendNumber(out, r.largestWeekendGap);
  // Adds its members to the rotation object, which is still open here; the two braces after it
  // close the rotation and then the week.
  appendRulesJson(out, r, rules, names);
  out += "}}\n";
}
