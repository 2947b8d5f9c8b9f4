#pragma once

#include <stdexcept>
#include <string>

namespace console {

// The terminal went away or asked the program to end: a hang-up, SIGTERM,
// SIGQUIT, or standard input at its end. Like BreakRequested it is no fault
// of the program, so it is no std::exception: only the program's entry
// catches it, restores the terminal and exits with `status`.
struct TerminalGone {
  int status = 1;
};

// The terminal cannot run the program: none on standard input and output, a
// terminal type without a description, or one that cannot place the cursor.
class TerminalUnusable : public std::runtime_error {
 public:
  explicit TerminalUnusable(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace console
