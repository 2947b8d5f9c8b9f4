#pragma once

#include <string_view>

#include "core/engine_facts.h"

struct CalcState;

// The texts in which the two interactive programs show their results
// differently. Texts are code page 437 bytes.
struct VariantTexts {
  std::string_view name;         // "Restwise For 4-Day Weeks": the title bar and the report
  std::string_view programName;  // the program and its manual page
  std::string_view runsLabel;
  std::string_view firstSplitLabel;
  std::string_view secondSplitLabel;
  int patternColumn2;  // column of the second column of the pattern list
};

// The row a program is built with: its engine's facts, the texts it shows
// them in, and the engine. The shell and the output read these values and
// never ask which program they are in.
struct Variant {
  const EngineFacts& engine;
  const VariantTexts& texts;
  void (*calculate)(CalcState&);
};
