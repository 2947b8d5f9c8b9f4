#pragma once

#include <array>
#include <string_view>

#include "core/count.h"

// The constants of a variant's engine: how a run is made up, the weekly
// limit, the built-in exchange rows and the pattern codes they use. Each
// engine has one row of them (engine4/engine_facts.h, engine5/engine_facts.h);
// the shell, the output and the planner read these values and never ask
// which engine they have.
struct EngineFacts {
  Count workDaysPerRun;
  Count offDaysPerRun;
  Count weeklyLimit;
  int exchangeRowCount;
  std::string_view exchangeRows;  // the built-in exchange rows, one per line
  int patternCodeMin;
  int patternCodeMax;
  std::array<int, 7> extrasOrder;  // days that take the remainder, in turn
  // Whether the first split class counts every split run (split days off) or
  // only those outside the second class (2-1 splits beside 1-1-1 splits).
  bool firstSplitHoldsSecond;
};
