#pragma once

#include <string>

// What the terminal's description says it can do, and the few things done
// with it directly rather than through the screen library.
namespace console::terminal_caps {

// Reads the description of the terminal type in TERM for the terminal on
// `fd`. Throws TerminalUnusable when there is none, or when the terminal
// cannot place the cursor (TERM=dumb, for instance); that message asks for a
// full-screen terminal of at least `leastCols` x `leastRows`.
void requireCursorAddressing(int fd, int leastCols, int leastRows);

// Sends the terminal from its alternate screen back to the main one, straight
// to the terminal. The screen library switches to the alternate screen when
// it starts and when it resumes after a suspend; calling this right after
// those (once the library's output has gone out) keeps the program on the
// main screen, so that its last screen stays on the terminal at the end.
void leaveAlternateScreen(int fd);

// The sequence of the terminal's backspace key, if it is an escape sequence.
std::string backspaceSequence();

// The terminal has a line-drawing character set.
bool hasLineDrawing();

// The bytes that make the cursor visible again and reset the colours and
// attributes, for a rescue of the terminal when the screen library cannot run.
std::string visibleCursorAndPlainColours();

// After the screen library has ended: puts the cursor at this row and column
// (1-based) of the terminal on `fd`.
void placeCursor(int fd, int row, int col);

}  // namespace console::terminal_caps
