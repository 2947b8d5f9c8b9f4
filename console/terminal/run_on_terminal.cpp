#include "console/terminal/run_on_terminal.h"

#include <unistd.h>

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

// After Ctrl-C or the terminal's end: column 1 of the row below the cursor,
// so that what was written there stays readable above the shell's prompt.
void restoreBelowCursor(TerminalConsole& console) {
  console.restore(console.screen().cursorRow() + 1, 1);
}

}  // namespace

int runOnTerminal(const std::function<void(Console&)>& program) {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    complain("needs a terminal on standard input and output");
    return 1;
  }
  std::optional<TerminalConsole> console;
  try {
    console.emplace(configuredPrinterPath());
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
    restoreBelowCursor(*console);
    return 130;
  } catch (const TerminalGone& gone) {
    restoreBelowCursor(*console);
    return gone.status;
  } catch (const std::exception& e) {
    restoreBelowCursor(*console);
    complain(e.what());
    return 1;
  }
}

}  // namespace console
