#pragma once

#include <array>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/calc_state.h"
#include "core/fault.h"
#include "core/pattern_codes.h"
#include "output/variant.h"
#include "programs/variants.h"
#include "support/week.h"

// What the tests of the planner share: the variant of a week's work days,
// the days off, split runs, lines and weekend runs a calculation leaves, and
// text split into its lines.

inline const Variant& variantOf(int workDaysPerRun) {
  return workDaysPerRun == 4 ? rotaplan4Variant() : rotaplan5Variant();
}

inline std::array<Count, 7> offByDayOf(const CalcState& s) {
  std::array<Count, 7> off{};
  for (int d = 1; d <= 7; ++d) off[d - 1] = s.offByDay[d];
  return off;
}

// Runs with split days off after the exchanges, and of those the second class.
inline Count exchangeSplitRuns(const CalcState& s, const Variant& v) {
  return v.engine.offDaysPerRun == 3 ? s.splitCount1 + s.splitCount2 : s.splitCount1;
}

// The runs of each pattern after the exchanges, in the order of
// pattern_codes::all: the week's lines as the rotation takes them.
inline std::vector<Count> exchangedLines(const CalcState& s, int offDays) {
  std::vector<Count> counts;
  for (int code : pattern_codes::all(offDays)) counts.push_back(s.patternCount[code]);
  return counts;
}

// True when a pattern code has both Saturday (6) and Sunday (7) off, read
// from its digits: they can only be its last two.
inline bool hasWeekendOff(int code) {
  return code % 10 == 7 && code / 10 % 10 == 6;
}

// Runs with the weekend off after the exchanges.
inline Count weekendRuns(const CalcState& s, int offDays) {
  Count runs = 0;
  for (int code : pattern_codes::all(offDays)) {
    if (hasWeekendOff(code)) runs += s.patternCount[code];
  }
  return runs;
}

// The parts of a text between separators; a separator at the end adds none.
inline std::vector<std::string> splitText(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream s(text);
  while (std::getline(s, part, sep)) parts.push_back(part);
  return parts;
}
