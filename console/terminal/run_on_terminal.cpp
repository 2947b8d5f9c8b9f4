#include "console/terminal/run_on_terminal.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <optional>

#include "console/terminal/printer_path.h"
#include "console/terminal/terminal_console.h"

namespace console {
namespace {

void complain(const char* what) {
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what);
}

// The first row below the programs' frame.
constexpr int kRowBelowFrame = 20;

// After Ctrl-C, an ending signal or a failure: column 1 of the first row
// below the frame, or of the row below the cursor when that is lower, so that
// the shell's prompt never lands inside the frame nor on what was written
// last ("*Break*" after the menu's prompt, say).
void restoreBelowFrame(TerminalConsole& console) {
  console.restore(std::max(kRowBelowFrame, console.screen().cursorRow() + 1), 1);
}

}  // namespace

int runOnTerminal(const std::function<void(Console&)>& program) {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    complain("needs a terminal on standard input and output");
    return 1;
  }
  std::optional<TerminalConsole> console;
  try {
    console.emplace(configuredPrinter());
  } catch (const TerminalUnusable& e) {
    complain(e.what());
    return 1;
  }
  try {
    program(*console);
    console->restore(console->screen().cursorRow(), console->screen().cursorCol());
    return 0;
  } catch (const BreakRequested&) {
    console->writeBreak();
    restoreBelowFrame(*console);
    return 130;
  } catch (const TerminalGone& gone) {
    restoreBelowFrame(*console);
    return gone.status;
  } catch (const std::exception& e) {
    restoreBelowFrame(*console);
    complain(e.what());
    return 1;
  }
}

}  // namespace console
