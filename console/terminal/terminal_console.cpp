#include "console/terminal/terminal_console.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/terminal/cp437.h"
#include "console/terminal/signal_flags.h"
#include "console/terminal/terminal_caps.h"

namespace console {
namespace {

using Clock = std::chrono::steady_clock;

int millisecondsUntil(Clock::time_point when) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// The library keeps the colour pairs in an index of its own that deleting its
// screen does not free. Under the leak checker that memory is the library's
// to lose, not the program's.
#if defined(__SANITIZE_ADDRESS__)
struct LibraryLeakIgnored {
  LibraryLeakIgnored() { __lsan_disable(); }
  ~LibraryLeakIgnored() { __lsan_enable(); }
  LibraryLeakIgnored(const LibraryLeakIgnored&) = delete;
  LibraryLeakIgnored& operator=(const LibraryLeakIgnored&) = delete;
};
#else
struct LibraryLeakIgnored {};
#endif

bool localeIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

// NO_COLOR set to any text but the empty one asks for no colours.
bool coloursRefused() {
  const char* noColour = std::getenv("NO_COLOR");
  return noColour != nullptr && *noColour != '\0';
}

termios modesOf(int fd) {
  termios modes{};
  if (::tcgetattr(fd, &modes) != 0) {
    throw TerminalUnusable("the terminal's modes cannot be read");
  }
  return modes;
}

// Ctrl-L: repaints the screen, and is no key of the programs.
constexpr Key kRepaintKey = charKey(12);

}  // namespace

TerminalConsole::TerminalConsole(const std::string& printerPath, int inFd, int outFd) try
    : inFd_(inFd),
      outFd_(outFd),
      printer_(printerPath, PrinterPort::kTimeout, [this] { answerSignals(); }) {
  std::setlocale(LC_CTYPE, "");
  utf8_ = localeIsUtf8();
  terminal_caps::requireCursorAddressing(outFd_, kShownCols, kShownRows);
  const termios shellModes = modesOf(inFd_);
  openStreams();
  // Before the library starts, so that it leaves these signals to us.
  signal_flags::catchTerminalSignals();
  startLibrary();
  prepareRescue(shellModes);
  setKeyModes();
  lineDrawing_ = terminal_caps::hasLineDrawing();
  startColours();
  cursorHidden_ = curs_set(0) != ERR;
  leaveok(stdscr, cursorHidden_ ? TRUE : FALSE);
  fitToTerminal();
  enterMainScreen();
} catch (...) {
  // The printer port took the signals it answers, which go back too.
  signal_flags::releaseSignals();
  throw;
}

// The library reads and writes through streams of its own on copies of the
// descriptors, which it may close without closing the caller's.
void TerminalConsole::openStreams() {
  const int inCopy = ::fcntl(inFd_, F_DUPFD_CLOEXEC, 3);
  const int outCopy = ::fcntl(outFd_, F_DUPFD_CLOEXEC, 3);
  in_ = inCopy >= 0 ? ::fdopen(inCopy, "r") : nullptr;
  out_ = outCopy >= 0 ? ::fdopen(outCopy, "w") : nullptr;
  if (in_ == nullptr || out_ == nullptr) {
    if (in_ != nullptr) std::fclose(in_);
    if (out_ != nullptr) std::fclose(out_);
    if (in_ == nullptr && inCopy >= 0) ::close(inCopy);
    if (out_ == nullptr && outCopy >= 0) ::close(outCopy);
    throw TerminalUnusable("the terminal could not be opened");
  }
}

void TerminalConsole::startLibrary() {
  terminal_ = newterm(nullptr, out_, in_);
  if (terminal_ == nullptr) {
    std::fclose(in_);
    std::fclose(out_);
    throw TerminalUnusable("the terminal could not be started");
  }
}

// What a crash or a terminal that takes nothing needs: a descriptor of the
// terminal of its own that never waits, the modes it had, and the bytes that
// show the cursor and leave the colours. Where the terminal cannot be opened
// afresh, a copy of the output descriptor puts the modes back alone, as a
// write on it might wait.
void TerminalConsole::prepareRescue(const termios& shellModes) {
  char name[256];
  const int rescueFd = ::ttyname_r(outFd_, name, sizeof name) == 0
                           ? ::open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)
                           : -1;
  if (rescueFd >= 0) {
    signal_flags::keepRescue(rescueFd, shellModes, terminal_caps::visibleCursorAndPlainColours());
  } else if (const int modesFd = ::fcntl(outFd_, F_DUPFD_CLOEXEC, 3); modesFd >= 0) {
    signal_flags::keepRescue(modesFd, shellModes, {});
  }
}

void TerminalConsole::setKeyModes() {
  cbreak();  // keys one by one; Ctrl-C, Ctrl-Z and Ctrl-\ stay signals
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  // The keys are read and decoded here, not by the library; it must not hold
  // back output while keys are waiting either.
  keypad(stdscr, FALSE);
  typeahead(-1);
  set_escdelay(static_cast<int>(kEscapeDelay.count()));
  decoder_ = KeyDecoder(utf8_, terminal_caps::backspaceSequence());
}

// Without colours (the terminal has none, or NO_COLOR asks for none) the
// mode stays monochrome and no colour reaches the terminal.
void TerminalConsole::startColours() {
  if (coloursRefused() || !has_colors() || start_color() != OK) return;
  colourMode_ = chooseColourMode(COLORS, COLOR_PAIRS);
  pairs_ = COLOR_PAIRS;
  // Pair 0 is the terminal's own colours, which every update ends with;
  // only where the 64 pairs are all needed is it taken as white on black.
  if (colourMode_ == ColourMode::EightBold && pairs_ <= 64) {
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  } else {
    use_default_colors();
  }
  if (colourMode_ == ColourMode::Monochrome) return;
  [[maybe_unused]] const LibraryLeakIgnored pairIndex;
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < 16; ++fg) {
      const CellStyle style = cellStyle(fg, bg, colourMode_, pairs_);
      if (style.pair != 0)
        init_pair(static_cast<short>(style.pair), static_cast<short>(style.fg),
                  static_cast<short>(style.bg));
    }
  }
}

void TerminalConsole::enterMainScreen() {
  wnoutrefresh(stdscr);
  doupdate();  // the library's start (or resume) has gone out
  terminal_caps::leaveAlternateScreen(outFd_);
  repaint();
}

TerminalConsole::~TerminalConsole() {
  restore(screen().cursorRow(), screen().cursorCol());
  delscreen(terminal_);
  std::fclose(in_);
  std::fclose(out_);
}

void TerminalConsole::restore(int row, int col) {
  if (restored_) return;
  show();
  if (tooSmall_) {
    werase(stdscr);
    wnoutrefresh(stdscr);
    doupdate();
    row = 1;
    col = 1;
  }
  endwin();
  restored_ = true;
  terminal_caps::placeCursor(outFd_, std::min(row, LINES), std::min(col, COLS));
  if (row > LINES) {  // below the last row: the terminal scrolls up one row
    [[maybe_unused]] const ssize_t n = ::write(outFd_, "\n", 1);
  }
  signal_flags::forgetRescue();
  signal_flags::releaseSignals();
}

void TerminalConsole::fitToTerminal() {
  winsize size{};
  if (::ioctl(outFd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
      (size.ws_row != LINES || size.ws_col != COLS)) {
    resize_term(size.ws_row, size.ws_col);
  }
}

void TerminalConsole::drawCell(int row, int col, const Cell& cell) {
  const CellStyle style = cellStyle(cell.fg, cell.bg, colourMode_, pairs_);
  const attr_t attrs = (style.bold ? A_BOLD : A_NORMAL) | (style.reverse ? A_REVERSE : A_NORMAL);
  if (utf8_) {
    const wchar_t text[2] = {static_cast<wchar_t>(cp437ToUnicode(cell.ch)), L'\0'};
    cchar_t wide{};
    setcchar(&wide, text, attrs, static_cast<short>(style.pair), nullptr);
    mvwadd_wch(stdscr, row - 1, col - 1, &wide);
  } else {
    const PlainGlyph glyph = cp437ToPlain(cell.ch);
    const chtype ch = glyph.lineDrawing != 0 && lineDrawing_
                          ? NCURSES_ACS(glyph.lineDrawing)
                          : static_cast<chtype>(static_cast<unsigned char>(glyph.ascii));
    mvwaddch(stdscr, row - 1, col - 1, ch | attrs | COLOR_PAIR(style.pair));
  }
}

void TerminalConsole::repaint() {
  const Screen& model = screen();
  const bool wasHidden = tooSmall_;
  tooSmall_ = LINES < kShownRows || COLS < kShownCols;
  if (wasHidden && !tooSmall_) dropKeysTypedUnseen();
  wattrset(stdscr, A_NORMAL);
  werase(stdscr);
  if (tooSmall_) {
    const std::string lines[] = {
        "Please make the terminal",
        "at least " + std::to_string(kShownCols) + " x " + std::to_string(kShownRows) + ".",
        "(It is " + std::to_string(COLS) + " x " + std::to_string(LINES) + " now.)"};
    int row = 0;
    for (const std::string& line : lines) {
      if (row < LINES) mvwaddnstr(stdscr, row++, 0, line.c_str(), COLS);
    }
  } else {
    for (int row = 1; row <= kShownRows; ++row) {
      for (int col = 1; col <= kShownCols; ++col) {
        const Cell& cell = model.at(row, col);
        drawCell(row, col, cell);
        shown_[(row - 1) * Screen::kCols + (col - 1)] = cell;
      }
    }
    shownVersion_ = model.version();
    shownCursorRow_ = model.cursorRow();
    shownCursorCol_ = model.cursorCol();
    if (!cursorHidden_) {
      wmove(stdscr, std::min(shownCursorRow_, kShownRows) - 1, shownCursorCol_ - 1);
    }
  }
  clearok(curscr, TRUE);
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalConsole::show() {
  if (restored_ || tooSmall_) return;
  const Screen& model = screen();
  const bool cursorMoved = !cursorHidden_ && (model.cursorRow() != shownCursorRow_ ||
                                              model.cursorCol() != shownCursorCol_);
  if (model.version() == shownVersion_ && !cursorMoved) return;
  bool changed = false;
  for (int row = 1; row <= kShownRows; ++row) {
    for (int col = 1; col <= kShownCols; ++col) {
      const Cell& cell = model.at(row, col);
      Cell& shown = shown_[(row - 1) * Screen::kCols + (col - 1)];
      if (cell == shown) continue;
      drawCell(row, col, cell);
      shown = cell;
      changed = true;
    }
  }
  shownVersion_ = model.version();
  if (!cursorHidden_) {
    shownCursorRow_ = model.cursorRow();
    shownCursorCol_ = model.cursorCol();
    wmove(stdscr, std::min(shownCursorRow_, kShownRows) - 1, shownCursorCol_ - 1);
    changed = true;
  }
  if (changed) {
    wnoutrefresh(stdscr);
    doupdate();
  }
}

void TerminalConsole::beep() {
  ::beep();
}

std::optional<Key> TerminalConsole::pollKey() {
  show();
  return readKey(false);
}

Key TerminalConsole::waitKey() {
  show();
  for (;;) {
    if (const std::optional<Key> key = readKey(true)) return *key;
  }
}

void TerminalConsole::answerSignals() {
  if (const int sig = signal_flags::endingSignal()) throw TerminalGone{128 + sig};
  if (signal_flags::takeBreak()) throw BreakRequested{};
  if (signal_flags::takeSuspend()) suspend();
  const bool continued = signal_flags::takeContinue();
  // Whatever stopped the program (SIGSTOP, SIGTTIN, SIGTTOU), the shell has
  // set the terminal's modes to its own meanwhile.
  if (continued) reset_prog_mode();
  if (signal_flags::takeResize() || continued) {
    fitToTerminal();
    repaint();
  }
}

void TerminalConsole::suspend() {
  endwin();
  signal_flags::stopHere();
  // Going on: the size may have changed meanwhile, and the terminal shows
  // whatever the shell left on it.
  signal_flags::takeContinue();
  fitToTerminal();
  enterMainScreen();
}

std::optional<Key> TerminalConsole::takeKey() {
  if (tooSmall_) {
    dropDecodedKeys();
    return std::nullopt;
  }
  while (const std::optional<Key> key = decoder_.next()) {
    if (*key == kRepaintKey) {
      repaint();
      continue;
    }
    return key;
  }
  return std::nullopt;
}

void TerminalConsole::dropDecodedKeys() {
  while (const std::optional<Key> key = decoder_.next()) {
    if (*key == kRepaintKey) repaint();
  }
}

void TerminalConsole::dropKeysTypedUnseen() {
  ::tcflush(inFd_, TCIFLUSH);
  if (decoder_.holding()) decoder_.expire();
  while (decoder_.next()) {
  }
}

std::optional<Key> TerminalConsole::readKey(bool wait) {
  for (;;) {
    answerSignals();
    if (std::optional<Key> key = takeKey()) return key;
    if (decoder_.holding() && Clock::now() >= escapeEnd_) {
      decoder_.expire();
      continue;
    }
    // Without waiting: the bytes that are there now, once.
    if (!wait) {
      if (!readBytes(0)) {
        answerSignals();
        return takeKey();
      }
      continue;
    }
    // Waiting: no time-out at all unless an Escape is held.
    readBytes(decoder_.holding() ? millisecondsUntil(escapeEnd_) : -1);
  }
}

bool TerminalConsole::readBytes(int timeout) {
  pollfd fds[2] = {{inFd_, POLLIN, 0}, {signal_flags::wakeFd(), POLLIN, 0}};
  const int ready = ::poll(fds, fds[1].fd >= 0 ? 2 : 1, timeout);
  if (timeout != 0) ++wakeUps_;
  if (ready < 0) {
    if (errno == EINTR) return true;
    throw TerminalGone{1};
  }
  if (fds[1].revents != 0) signal_flags::drain();
  if ((fds[0].revents & POLLIN) != 0) {
    char bytes[256];
    const ssize_t n = ::read(inFd_, bytes, sizeof bytes);
    if (n > 0) {
      // A resize that came before the bytes decides whether they were typed
      // at the screen or at the notice; so does one that ended the notice,
      // as nobody types at a screen before it shows.
      const bool hiddenBefore = tooSmall_;
      answerSignals();
      decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(n)));
      if (hiddenBefore || tooSmall_) dropDecodedKeys();
      if (decoder_.holding()) escapeEnd_ = Clock::now() + kEscapeDelay;
      return true;
    }
    if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      throw TerminalGone{1};  // the terminal is closed
    }
    return true;
  }
  if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) throw TerminalGone{1};
  return ready > 0;
}

}  // namespace console
