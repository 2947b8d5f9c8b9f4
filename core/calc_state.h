#pragma once

#include <cstddef>
#include <string>

#include "core/checked_array.h"
#include "core/count.h"
#include "core/menu_mode.h"

struct EngineFacts;

// Largest dimensions any variant needs.
inline constexpr std::size_t kMaxExchangeRows = 272;
inline constexpr std::size_t kMaxPatternCode = 567;
// The days-off slots are taken from a fixed store of this many entries
// (indexes 0..16383), enough for the largest accepted week of either variant.
inline constexpr std::size_t kDaysOffStore = 16384;

using DayArray = CheckedArray<Count, 11>;  // 0..10, days 1..7 used

// Everything of one pass. Lives for the whole program and is cleared at the
// start of every pass. The shell fills the day names, the exchange rows and the
// typed counts; the engine fills every calculated field; the output only reads.
struct CalcState {
  // Dimensioned for the engine: its exchange rows and pattern codes.
  explicit CalcState(const EngineFacts& engine);

  CheckedArray<std::string, 11> DayName;
  CheckedArray<CheckedArray<Count, 5>, kMaxExchangeRows + 1> exchangeTable;
  DayArray enteredRuns;
  DayArray workRuns;
  DayArray extrasByDay;
  DayArray offByDay;
  Count weeklyRuns = 0;
  Count workTotal = 0;
  Count runCount = 0;
  Count totalExtras = 0;
  CheckedArray<Count, kDaysOffStore> daysOff;
  CheckedArray<Count, kMaxPatternCode + 1> patternCount;
  Count splitCount1 = 0;
  Count splitPercent1 = 0;
  Count splitCount2 = 0;
  Count splitPercent2 = 0;
  MenuMode menuMode = MenuMode::Results;
  // Read position in the built-in text; back at its beginning after clear().
  std::size_t builtInPosition = 0;

  // Every number 0, every text empty, no days-off slots, MenuMode::Results,
  // the built-in text read from its beginning again.
  void clear();

  // Takes the count typed for a day: workRuns and enteredRuns, and the
  // running weekly total.
  void enterDay(int day, Count value) {
    workRuns[day] = value;
    enteredRuns[day] = value;
    weeklyRuns += value;
  }

  // Gives daysOff the index range 0..slots, every entry 0. A request beyond
  // the store is a Fault.
  void sizeDaysOff(long slots) { daysOff.dimension(slots); }
};
