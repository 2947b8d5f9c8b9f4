#pragma once

#include "console/console.h"

struct CalcState;

// The fault screen that ends a pass a fault abandons.
namespace shell {

// Shown when a fault abandons a pass: "Error" in light red at row 10,
// column 3, a beep, and MenuMode::Error for the menu that follows.
void showFaultScreen(console::Console& console, CalcState& state);

}  // namespace shell
