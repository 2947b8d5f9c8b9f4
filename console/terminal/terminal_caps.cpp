/*
 * Queries the terminfo description of the terminal and sends a few of its sequences directly.
 * requireCursorAddressing loads a description for its own check and frees it again. The other
 * functions look things up in whichever description is current, so they depend on the screen
 * library having loaded one.
 */
#include "console/terminal/terminal_caps.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/terminal/terminal_faults.h"

namespace console::terminal_caps {
namespace {

// tigetstr returns null for a capability the terminal lacks and -1 for a name that is no string
// capability. An empty string counts as absent too.
bool present(const char* capability) {
  return capability != nullptr && capability != reinterpret_cast<const char*>(-1) &&
         *capability != '\0';
}

// Writes straight to the terminal, past any buffer.
void writeOut(int fd, const char* text) {
  for (std::size_t left = std::strlen(text); left > 0;) {
    const ssize_t n = ::write(fd, text, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace

void requireCursorAddressing(int fd, int leastCols, int leastRows) {
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') {
    throw TerminalUnusable("TERM is not set, so the terminal cannot be used");
  }
  int status = 0;
  // Because a status pointer is passed, setupterm returns its error instead of printing a message
  // and ending the program.
  if (setupterm(nullptr, fd, &status) != OK) {
    throw TerminalUnusable(std::string("the terminal type \"") + type + "\" is not known");
  }
  // Tested before del_curterm, which frees the description that the string belongs to.
  const bool addressable = present(tigetstr("cup"));
  del_curterm(cur_term);
  if (!addressable) {
    throw TerminalUnusable(std::string("the terminal type \"") + type +
                           "\" cannot place the cursor; run the program in a full-screen "
                           "terminal of at least " +
                           std::to_string(leastCols) + " x " + std::to_string(leastRows));
  }
}

void leaveAlternateScreen(int fd) {
  const char* leave = tigetstr("rmcup");
  if (present(leave)) writeOut(fd, leave);
}

std::string backspaceSequence() {
  const char* sequence = tigetstr("kbs");
  // A backspace key that sends a single control byte, such as 0x08, gives an empty result.
  if (!present(sequence) || sequence[0] != '\x1b') return {};
  return sequence;
}

bool hasLineDrawing() {
  return present(tigetstr("acsc"));
}

std::string visibleCursorAndPlainColours() {
  std::string bytes;
  for (const char* name : {"cnorm", "sgr0"}) {
    const char* sequence = tigetstr(name);
    if (present(sequence)) bytes += sequence;
  }
  return bytes;
}

void placeCursor(int fd, int row, int col) {
  const char* move = tigetstr("cup");
  if (!present(move)) return;
  // The capability counts from 0, so row 1, column 1 is sent as 0, 0.
  const char* sequence = tiparm(move, row - 1, col - 1);
  if (sequence != nullptr) writeOut(fd, sequence);
}

}  // namespace console::terminal_caps
