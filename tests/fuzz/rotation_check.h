#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/week.h"
#include "planning/rules/labour_rules.h"

namespace fuzz {

// Reads bytes as a set of labour rules and a small week, orders its lines
// into a rotation and gives the broken rule, if any (empty when every rule
// holds). Byte 0 chooses the variant (bit 0: the five-day week) and what the
// rest is (bit 1): lines given one a byte (their pattern, up to eight
// lines), or a week of runs (seven bytes, 0 to 11 runs a day: the roster
// search under the sanitizers takes seconds on larger weeks) whose best assignment is rotated,
// as `--best --rotation` does, with the roster of the week's runs when those
// lines go round in no order. Bytes 1 to 5 are the rules: the least and most
// work days in a row, the least and most days off together, a weekend rule.
// The rules checked: no fault of any kind; the rotation holds the lines it
// was given; every order called one that keeps the rules is walked day by
// day and keeps them; for given lines, every verdict (with every rule and
// without each one) and the least work-stretch limit equal what trying every
// order finds, and none is left undecided; a roster of the week's runs has
// the week's days off and keeps every rule.
std::string rotationViolation(std::span<const std::uint8_t> bytes);

// The same for a week of runs of any size, as `--best --rotation` answers it.
std::string weekRotationViolation(int workDaysPerRun, const Week& week,
                                  const planning::LabourRules& rules);

}  // namespace fuzz
