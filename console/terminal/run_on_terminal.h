#pragma once

#include <functional>

#include "console/console.h"

namespace console {

// Runs a program on the terminal of standard input and output and gives the
// exit status. Without a usable terminal: one line on standard error, 1. A
// program that returns leaves its last screen on the terminal with the
// cursor where the program left it, and gives 0. Ctrl-C writes "*Break*" at
// the cursor and gives 130; a hang-up, SIGTERM or the end of input give the
// status of TerminalGone. The terminal's modes are restored on every way out.
int runOnTerminal(const std::function<void(Console&)>& program);

}  // namespace console
