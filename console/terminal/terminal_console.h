#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/terminal/key_decoder.h"
#include "console/terminal/printer_choice.h"
#include "console/terminal/printer_port.h"
#include "console/terminal/terminal_colours.h"
#include "console/terminal/terminal_faults.h"

// The screen library's handle of one terminal, and the terminal's modes.
struct screen;
using SCREEN = struct screen;
struct termios;

namespace console {

// The console on a terminal (by default the program's standard input and
// output), drawn with the screen library. The terminal shows rows 1 to 21 of
// the model, which hold everything the programs write: box drawing, ■ and █
// as their Unicode characters (in a UTF-8 locale) or as the terminal's line
// drawing or plain ASCII (otherwise), the 16 colours in the terminal's
// numbering, or none when NO_COLOR is set and not empty (then, as on a
// terminal without colours, a bright foreground is bold and a coloured
// background reverse video). Before every key read the changed cells reach
// the terminal.
// While the terminal is smaller than 80 x 21 it shows a notice instead, and
// the screen again as soon as it is large enough. No key acts on a screen
// the user cannot see: while the notice shows every key is dropped (Ctrl-L
// repaints the notice), and when the screen shows again whatever was typed
// and not yet read is dropped too. Ctrl-L repaints; Ctrl-Z suspends with the
// terminal restored; every continue sets the terminal's modes again and
// repaints. A hang-up, SIGTERM and the other ending signals or the end of
// input raise TerminalGone from the key reads, Ctrl-C BreakRequested. No
// alternate screen is used, so the last screen stays on the terminal.
class TerminalConsole : public Console {
 public:
  // The rows of the model the terminal shows, and so the least size of the
  // terminal.
  static constexpr int kShownRows = 21;
  static constexpr int kShownCols = Screen::kCols;
  // How long an Escape waits for the rest of a sequence before it counts as
  // the Escape key. It is the only time a key read wakes without a key or a
  // signal.
  static constexpr std::chrono::milliseconds kEscapeDelay{25};

  // Takes over the terminal on these descriptors (which stay the caller's).
  // Throws TerminalUnusable if it cannot.
  explicit TerminalConsole(const std::string& printerPath, int inFd = 0, int outFd = 1);
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  // Never waits: a key that is already waiting, or nothing.
  std::optional<Key> pollKey() override;
  Key waitKey() override;
  void beep() override;
  Printer& printer() override { return printer_; }
  void show() override;

  // Hands the terminal back: the screen shown as it is, the terminal's modes
  // restored, and its cursor at this row and column. Later calls do nothing.
  void restore(int row, int col);

  // How often a key read has come back from waiting on the terminal: for
  // every batch of bytes, every signal, every time-out of a held Escape.
  std::uint64_t wakeUps() const { return wakeUps_; }

 private:
  std::optional<Key> readKey(bool wait);
  // Waits up to `timeout` milliseconds (-1: for ever) for bytes or a signal
  // and feeds the bytes to the decoder; false when nothing came.
  bool readBytes(int timeout);
  std::optional<Key> takeKey();
  // Keys that came while the notice hides the screen: none is acted on;
  // Ctrl-L repaints the notice.
  void dropDecodedKeys();
  // The screen shows again: what was typed meanwhile and not yet read, and
  // what the decoder holds, goes.
  void dropKeysTypedUnseen();
  void answerSignals();
  void suspend();
  void fitToTerminal();
  void repaint();
  void enterMainScreen();
  // The steps of taking over the terminal.
  void openStreams();
  void startLibrary();
  void prepareRescue(const termios& shellModes);
  void setKeyModes();
  void startColours();
  void drawCell(int row, int col, const Cell& cell);

  int inFd_;
  int outFd_;
  SCREEN* terminal_ = nullptr;
  std::FILE* in_ = nullptr;
  std::FILE* out_ = nullptr;
  KeyDecoder decoder_;
  std::chrono::steady_clock::time_point escapeEnd_{};
  std::uint64_t wakeUps_ = 0;
  ChosenPrinter printer_;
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
