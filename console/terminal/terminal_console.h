#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/terminal/key_decoder.h"
#include "console/terminal/printer_port.h"
#include "console/terminal/terminal_colours.h"
#include "console/terminal/terminal_faults.h"

namespace console {

// The console on the program's terminal (standard input and output), drawn
// with the screen library. The terminal shows the model: box drawing, ■ and
// █ as their Unicode characters (in a UTF-8 locale) or as the terminal's line
// drawing or plain ASCII (otherwise), the 16 colours in the terminal's
// numbering. Before every key read the changed cells reach the terminal.
// While the terminal is smaller than 80 x 25 it shows a notice instead, and
// the screen again as soon as it is large enough. Ctrl-L repaints; Ctrl-Z
// suspends with the terminal restored; a hang-up, SIGTERM, SIGQUIT or the end
// of input raise TerminalGone from the key reads, Ctrl-C BreakRequested.
// No alternate screen is used, so the last screen stays on the terminal.
class TerminalConsole : public Console {
 public:
  // How long a poll waits for a key, and how long an Escape waits for the
  // rest of a sequence before it counts as the Escape key.
  static constexpr std::chrono::milliseconds kPollWait{25};
  static constexpr std::chrono::milliseconds kEscapeDelay{25};

  // Takes over the terminal. Throws TerminalUnusable if it cannot.
  explicit TerminalConsole(const std::string& printerPath);
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  std::optional<Key> pollKey() override;
  Key waitKey() override;
  void beep() override;
  Printer& printer() override { return printer_; }
  void show() override;

  // Hands the terminal back: the screen shown as it is, the terminal's modes
  // restored, and its cursor at this row and column. Later calls do nothing.
  void restore(int row, int col);

 private:
  std::optional<Key> readKey(std::optional<std::chrono::milliseconds> wait);
  std::optional<Key> takeKey();
  void answerSignals();
  void suspend();
  void fitToTerminal();
  void repaint();
  void enterMainScreen();
  void drawCell(int row, int col, const Cell& cell);

  KeyDecoder decoder_;
  PrinterPort printer_;
  std::array<Cell, Screen::kRows * Screen::kCols> shown_{};
  std::uint64_t shownVersion_ = 0;
  int shownCursorRow_ = 0;
  int shownCursorCol_ = 0;
  bool utf8_ = true;
  bool lineDrawing_ = true;
  bool cursorHidden_ = false;
  bool tooSmall_ = false;
  bool restored_ = false;
  ColourMode colourMode_ = ColourMode::Monochrome;
  int pairs_ = 0;
};

}  // namespace console
