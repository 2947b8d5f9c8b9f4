#pragma once

#include <array>
#include <string_view>

#include "core/count.h"

struct CalcState;

// The constants in which the two interactive programs differ. Each program is
// built with one row; the shell and the output read these values and never ask
// which program they are in. Texts are code page 437 bytes.
struct Variant {
  Count workDaysPerRun;
  Count offDaysPerRun;
  Count weeklyLimit;
  std::string_view overflowText;  // fourth line of the overflow message
  std::string_view titleText;     // the title bar, a whole screen row
  int exchangeRowCount;
  std::string_view exchangeRows;  // the built-in exchange rows, one per line
  int patternCodeMin;
  int patternCodeMax;
  std::array<int, 7> extrasOrder;  // days that take the remainder, in turn
  std::string_view runsLabel;
  std::string_view firstSplitLabel;
  std::string_view secondSplitLabel;
  int patternColumn2;  // column of the second column of the pattern list
  std::string_view reportTitle;
  void (*calculate)(CalcState&);  // the engine of the variant
  std::string_view programName;   // the program and its manual page
};
