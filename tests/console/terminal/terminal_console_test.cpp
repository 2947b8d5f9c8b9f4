#include "console/terminal/terminal_console.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <thread>

#include "console/terminal/terminal_faults.h"
#include "support/pty_pair.h"

namespace console {
namespace {

using namespace std::chrono_literals;

constexpr char kNoPrinter[] = "/nonexistent/printer";
// xterm's cursor: shown and hidden.
constexpr char kCursorShown[] = "\x1b[?25h";
constexpr char kCursorHidden[] = "\x1b[?25l";

bool raw(const termios& t) {
  return (t.c_lflag & ICANON) == 0 && (t.c_lflag & ECHO) == 0;
}
bool cooked(const termios& t) {
  return (t.c_lflag & ICANON) != 0 && (t.c_lflag & ECHO) != 0;
}

struct Terminal : testing::Test {
  PtyPair pty{80, 25};
  PtyReader reader{pty};
};

TEST_F(Terminal, TypedBytesArriveAsWholeKeys) {
  TerminalConsole console(kNoPrinter, pty.slave(), pty.slave());
  pty.type("\x1b[A7\r\x1b[1;5D\xc3\xa9");
  EXPECT_EQ(console.waitKey(), extendedKey(72));
  EXPECT_EQ(console.waitKey(), charKey('7'));
  EXPECT_EQ(console.waitKey(), charKey(kEnter));
  EXPECT_EQ(console.waitKey(), extendedKey(75));
  EXPECT_EQ(console.waitKey(), charKey(130));  // é in code page 437
}

TEST_F(Terminal, APollNeverWaits) {
  TerminalConsole console(kNoPrinter, pty.slave(), pty.slave());
  EXPECT_EQ(console.pollKey(), std::nullopt);
  EXPECT_EQ(console.pollKey(), std::nullopt);
  EXPECT_EQ(console.wakeUps(), 0u);
  pty.type("5");
  ASSERT_TRUE(pty.waitingOnSlave());
  EXPECT_EQ(console.pollKey(), charKey('5'));
  EXPECT_EQ(console.pollKey(), std::nullopt);
  EXPECT_EQ(console.wakeUps(), 0u);
}

TEST_F(Terminal, AWaitWakesOnlyWhenTheKeyComes) {
  TerminalConsole console(kNoPrinter, pty.slave(), pty.slave());
  std::thread typist([this] {
    std::this_thread::sleep_for(300ms);
    pty.type("x");
  });
  const Key key = console.waitKey();
  typist.join();
  EXPECT_EQ(key, charKey('x'));
  EXPECT_EQ(console.wakeUps(), 1u);
}

TEST_F(Terminal, ALoneEscapeWaitsOnlyForTheRestOfASequence) {
  TerminalConsole console(kNoPrinter, pty.slave(), pty.slave());
  pty.type("\x1b");
  EXPECT_EQ(console.waitKey(), charKey(kEscape));
  // Once for the byte, once when the wait for more ran out.
  EXPECT_EQ(console.wakeUps(), 2u);
  pty.type("\x1b[B");
  EXPECT_EQ(console.waitKey(), extendedKey(80));
}

TEST_F(Terminal, ModesAreSetForKeysAndRestoredAtTheEnd) {
  ASSERT_TRUE(cooked(pty.modes()));
  {
    TerminalConsole console(kNoPrinter, pty.slave(), pty.slave());
    EXPECT_TRUE(raw(pty.modes()));
    console.restore(20, 1);
    EXPECT_TRUE(cooked(pty.modes()));
  }
  EXPECT_TRUE(cooked(pty.modes()));
}

int openDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

TEST_F(Terminal, NothingStaysOpenOnceTheTerminalIsHandedBack) {
  const int before = openDescriptors();
  {
    TerminalConsole console(kNoPrinter, pty.slave(), pty.slave());
    // The library's copies of the terminal, the wake pipe, the rescue's own
    // descriptor of the terminal.
    EXPECT_GE(openDescriptors(), before + 5);
  }
  EXPECT_EQ(openDescriptors(), before);
}

TEST(TerminalStart, ATerminalTypeWithoutCursorAddressingIsUnusable) {
  PtyPair pty(80, 25);
  const int before = openDescriptors();
  ::setenv("TERM", "dumb", 1);
  EXPECT_THROW(TerminalConsole(kNoPrinter, pty.slave(), pty.slave()), TerminalUnusable);
  EXPECT_EQ(openDescriptors(), before);
  // The message asks for the size the programs need.
  try {
    TerminalConsole console(kNoPrinter, pty.slave(), pty.slave());
    ADD_FAILURE() << "a dumb terminal was taken";
  } catch (const TerminalUnusable& unusable) {
    EXPECT_NE(std::string(unusable.what()).find("of at least 80 x 21"), std::string::npos)
        << unusable.what();
  }
}

TEST_F(Terminal, EveryContinueSetsTheModesAgain) {
  TerminalConsole console(kNoPrinter, pty.slave(), pty.slave());
  const termios programModes = pty.modes();
  ASSERT_TRUE(raw(programModes));
  // Stopped from outside, the shell put its own modes on the terminal.
  termios shellModes = programModes;
  shellModes.c_lflag |= ICANON | ECHO;
  pty.setModes(shellModes);
  std::raise(SIGCONT);
  EXPECT_EQ(console.pollKey(), std::nullopt);
  const termios after = pty.modes();
  EXPECT_TRUE(raw(after));
  EXPECT_EQ(after.c_lflag, programModes.c_lflag);
  EXPECT_EQ(after.c_iflag, programModes.c_iflag);
}

TEST(TerminalSize, RowsOneToTwentyOneAreShownAndNoMore) {
  PtyPair pty(80, 24);
  PtyReader reader(pty);
  TerminalConsole console(kNoPrinter, pty.slave(), pty.slave());
  console.screen().moveTo(21, 1);
  console.screen().write("ROW-TWENTY-ONE");
  console.screen().moveTo(22, 1);
  console.screen().write("ROW-TWENTY-TWO");
  console.show();
  console.screen().moveTo(1, 1);
  console.screen().write("SHOWN-LAST");
  console.show();
  ASSERT_TRUE(reader.waitFor("SHOWN-LAST"));
  const std::string out = reader.output();
  EXPECT_NE(out.find("ROW-TWENTY-ONE"), std::string::npos);
  EXPECT_EQ(out.find("ROW-TWENTY-TWO"), std::string::npos);
  EXPECT_EQ(out.find("Please make the terminal"), std::string::npos);
}

TEST(TerminalSize, ANoticeShowsOnlyBelowEightyByTwentyOne) {
  struct Size {
    int cols;
    int rows;
    bool notice;
  };
  for (const Size size :
       {Size{80, 21, false}, Size{80, 20, true}, Size{79, 30, true}, Size{120, 21, false}}) {
    PtyPair pty(size.cols, size.rows);
    PtyReader reader(pty);
    TerminalConsole console(kNoPrinter, pty.slave(), pty.slave());
    console.screen().moveTo(1, 1);
    console.screen().write("THE-SCREEN");
    console.show();
    console.restore(1, 1);
    ASSERT_TRUE(reader.waitFor(size.notice ? "at least 80 x 21." : "THE-SCREEN"))
        << size.cols << " x " << size.rows;
    EXPECT_EQ(reader.output().find("THE-SCREEN") == std::string::npos, size.notice)
        << size.cols << " x " << size.rows;
  }
}

// While the notice covers the screen no key is acted on unseen: a key read
// then is dropped, and so is one still unread when the screen shows again or
// one that comes with the resize that brings the notice. Only keys typed once
// the screen is back count.
TEST(TerminalSize, KeysTypedUnderTheNoticeAreDropped) {
  PtyPair pty(60, 20);
  PtyReader reader(pty);
  TerminalConsole console(kNoPrinter, pty.slave(), pty.slave());
  pty.type("P");
  ASSERT_TRUE(pty.waitingOnSlave());
  EXPECT_EQ(console.pollKey(), std::nullopt);
  pty.type("x");
  ASSERT_TRUE(pty.waitingOnSlave());
  pty.resize(80, 25);
  std::raise(SIGWINCH);
  EXPECT_EQ(console.pollKey(), std::nullopt);
  pty.type("7");
  EXPECT_EQ(console.waitKey(), charKey('7'));

  pty.resize(79, 25);
  std::raise(SIGWINCH);
  pty.type("q\x1b[A\r");
  ASSERT_TRUE(pty.waitingOnSlave());
  EXPECT_EQ(console.pollKey(), std::nullopt);
  pty.type("\x0c");  // Ctrl-L repaints the notice, and is no key either
  ASSERT_TRUE(pty.waitingOnSlave());
  const std::size_t before = reader.output().size();
  EXPECT_EQ(console.pollKey(), std::nullopt);
  EXPECT_TRUE(reader.waitFor("(It is 79 x 25 now.)", before));
  pty.resize(80, 21);
  std::raise(SIGWINCH);
  EXPECT_EQ(console.pollKey(), std::nullopt);
  pty.type("8");
  EXPECT_EQ(console.waitKey(), charKey('8'));
}

// NO_COLOR set to anything but the empty text: no colour reaches the
// terminal; a bright foreground is bold and a coloured background reverse
// video, as on a terminal without colours.
TEST(TerminalColour, NoColorDrawsWithoutColours) {
  struct Case {
    const char* noColor;  // nullptr: unset
    bool colours;
  };
  for (const Case c : {Case{nullptr, true}, Case{"", true}, Case{"1", false}, Case{"no", false}}) {
    if (c.noColor == nullptr) {
      ::unsetenv("NO_COLOR");
    } else {
      ::setenv("NO_COLOR", c.noColor, 1);
    }
    PtyPair pty(80, 25);
    PtyReader reader(pty);
    {
      TerminalConsole console(kNoPrinter, pty.slave(), pty.slave());
      Screen& screen = console.screen();
      screen.setColours(Colour::LightGreen, Colour::Black);
      screen.write("GREEN");
      screen.setColours(Colour::Black, Colour::LightRed);
      screen.write("BAR");
      screen.setColours(Colour::Blue, Colour::Black);
      screen.write("BLUE-END");
      console.show();
      ASSERT_TRUE(reader.waitFor("BLUE-END"));
    }
    ::unsetenv("NO_COLOR");
    const std::string out = reader.output();
    const std::string what = c.noColor == nullptr ? "unset" : std::string("\"") + c.noColor + "\"";
    // xterm's colour sequences: ESC [ 3x, 4x, 9x, 10x, 38;5;n and 48;5;n.
    static const std::regex colourSequence(
        "\x1b\\[([0-9;]*;)?(3[0-9]|4[0-9]|9[0-7]|10[0-7])(;[0-9;]*)?m");
    EXPECT_EQ(std::regex_search(out, colourSequence), c.colours) << "NO_COLOR " << what;
    if (!c.colours) {
      // Bold and reverse video (xterm's attributes: ESC [ 0;1m, ESC [ 0;7m).
      EXPECT_NE(out.find(";1m"), std::string::npos) << "NO_COLOR " << what;
      EXPECT_NE(out.find(";7m"), std::string::npos) << "NO_COLOR " << what;
    }
  }
}

// A run of the terminal backend in a child process of its own, as signals end
// it: the child's exit status, what the terminal was sent, the modes left on
// the terminal and the time from the signal to the end.
struct ChildRun {
  int status = 0;
  std::string output;
  termios modes{};
  std::chrono::milliseconds afterSignal{};
};

// The child takes over the terminal and waits for keys, redrawing a row for
// each; once it is up the parent runs `before`, sends `sig` and waits for the
// child's end (at most ten seconds).
ChildRun runChild(int sig, const std::function<void(PtyPair&)>& before) {
  PtyPair pty(80, 25);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    int status = 1;
    try {
      TerminalConsole console(kNoPrinter, pty.slave(), pty.slave());
      console.screen().write("CHILD-UP");
      for (int n = 0;; ++n) {
        console.screen().moveTo(5, 1);
        console.screen().write("keys " + std::to_string(n));
        console.waitKey();
      }
    } catch (const TerminalGone& gone) {
      status = gone.status;
    } catch (...) {
    }
    ::_exit(status);
  }
  ChildRun run;
  std::string& out = run.output;
  for (auto end = std::chrono::steady_clock::now() + 10s;
       out.find("CHILD-UP") == std::string::npos && std::chrono::steady_clock::now() < end;) {
    out += pty.readSome(50);
  }
  out += pty.readSome(100);
  before(pty);
  const auto sent = std::chrono::steady_clock::now();
  ::kill(pid, sig);
  int status = 0;
  for (auto end = sent + 10s; std::chrono::steady_clock::now() < end;) {
    if (::waitpid(pid, &status, WNOHANG) == pid) break;
    out += pty.readSome(10);
  }
  // What the child wrote just before it ended may still wait in the pty.
  out += pty.readSome(50);
  run.afterSignal = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - sent);
  if (::waitpid(pid, &status, WNOHANG) == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    ADD_FAILURE() << "the child did not end after signal " << sig;
  }
  run.status = status;
  run.modes = pty.modes();
  return run;
}

bool cursorShownAtTheEnd(const std::string& out) {
  const std::size_t hidden = out.rfind(kCursorHidden);
  const std::size_t shown = out.rfind(kCursorShown);
  return shown != std::string::npos && (hidden == std::string::npos || shown > hidden);
}

TEST(TerminalSignals, EndingSignalsRestoreTheTerminalAndGiveTheirStatus) {
  for (int sig :
       {SIGTERM, SIGHUP, SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGPWR}) {
    const ChildRun run = runChild(sig, [](PtyPair&) {});
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 128 + sig)
        << "signal " << sig << ": status " << run.status;
    EXPECT_TRUE(cooked(run.modes)) << "signal " << sig;
    EXPECT_TRUE(cursorShownAtTheEnd(run.output)) << "signal " << sig;
  }
}

TEST(TerminalSignals, TermAndHangUpEndWhileTheOutputIsStopped) {
  for (int sig : {SIGTERM, SIGHUP}) {
    const ChildRun run = runChild(sig, [](PtyPair& pty) {
      pty.type("\x13");  // Ctrl-S: the terminal takes nothing more
      pty.type("a");     // the child redraws, and its output waits
      EXPECT_EQ(pty.readSome(300), "") << "the output is not stopped";
    });
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 128 + sig)
        << "signal " << sig << ": status " << run.status;
    EXPECT_TRUE(cooked(run.modes)) << "signal " << sig;
    EXPECT_LT(run.afterSignal, 5s) << "signal " << sig;
  }
}

TEST(TerminalSignals, CrashSignalsRescueTheTerminalAndDieOfTheSignal) {
#if defined(__SANITIZE_ADDRESS__)
  constexpr bool kSanitizerTakesCrashes = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  constexpr bool kSanitizerTakesCrashes = true;
#else
  constexpr bool kSanitizerTakesCrashes = false;
#endif
#else
  constexpr bool kSanitizerTakesCrashes = false;
#endif
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    const ChildRun run = runChild(sig, [](PtyPair&) {});
    // Under AddressSanitizer what was in force before is its own report of
    // the crash, which ends the process with a status instead (but for
    // SIGABRT, which it leaves alone).
    if (kSanitizerTakesCrashes && sig != SIGABRT) {
      EXPECT_TRUE(WIFSIGNALED(run.status) || (WIFEXITED(run.status) && WEXITSTATUS(run.status)))
          << "signal " << sig << ": status " << run.status;
    } else {
      EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == sig)
          << "signal " << sig << ": status " << run.status;
    }
    EXPECT_TRUE(cooked(run.modes)) << "signal " << sig;
    EXPECT_TRUE(cursorShownAtTheEnd(run.output)) << "signal " << sig;
  }
}

}  // namespace
}  // namespace console
