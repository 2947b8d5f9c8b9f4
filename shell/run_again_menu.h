#pragma once

#include "console/console.h"

struct CalcState;

// The run-again menu and the choices it gives.
namespace shell {

enum class MenuChoice { RunAgain, Print, End };

// The prompt bar on row 20 and the one key that answers it. R or r runs
// again; P or p prints, but only in MenuMode::Results; any other key ends the
// program, leaving row 20 blank and the cursor at its start.
MenuChoice runAgainMenu(console::Console& console, const CalcState& state);

}  // namespace shell
