#pragma once

#include <memory>

#include "batch/week_line.h"
#include "core/calc_state.h"
#include "core/variant.h"

// Works out weeks one after another with the engine of a variant, through the
// same steps as a pass of the interactive program: the state cleared, the
// built-in tables loaded, the seven counts typed in, then calculate. The
// tables are read from the built-in text once; each week's cleared state takes
// a copy of them, which is the same state that reading them again would give
// at a small part of the cost.
class WeekCalculator {
 public:
  explicit WeekCalculator(const Variant& variant);

  // Works out the week. A weekly total over the variant's limit is a BadWeek;
  // a fault of the engine travels as Fault.
  const CalcState& calculate(const Week& week);

  // The state of the last week; before the first, cleared with the tables
  // (and so the day names) loaded.
  const CalcState& state() const { return *state_; }
  const Variant& variant() const { return variant_; }

 private:
  const Variant& variant_;
  std::unique_ptr<CalcState> tables_;  // cleared, with the built-in tables loaded
  std::unique_ptr<CalcState> state_;
};
