#pragma once

#include "console/console.h"

struct Variant;

// The pass loop of both interactive programs.
namespace shell {

// The program: one pass after another until the menu ends it. A pass clears
// the state and the screen, loads the built-in tables, draws the entry screen,
// reads the week, calculates and shows the results, then asks the menu. Any
// fault of a pass shows the fault screen and the menu without printing.
void runPasses(console::Console& console, const Variant& variant);

}  // namespace shell
