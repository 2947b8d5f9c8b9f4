// The entry field on the terminal backend, through a pseudo-terminal pair.
#include <gtest/gtest.h>

#include <thread>

#include "console/terminal/terminal_console.h"
#include "shell/entry_field.h"
#include "support/pty_pair.h"

namespace shell {
namespace {

using namespace std::chrono_literals;

constexpr char kBlockUtf8[] = "\xe2\x96\x88";  // █, the field's cursor

struct FieldOnTerminal : testing::Test {
  console::PtyPair pty{80, 25};
  console::PtyReader reader{pty};
  console::TerminalConsole console{"/nonexistent/printer", pty.slave(), pty.slave()};
};

TEST_F(FieldOnTerminal, KeysWaitingAtTheStartAreDiscardedAndKeysTypedInTheFieldAreKept) {
  pty.type("98\r");
  ASSERT_TRUE(pty.waitingOnSlave());
  // Typed the moment the field shows its cursor: long before a lone Escape
  // would have run out, so nothing but the keys already waiting may go.
  std::thread typist([this] {
    if (reader.waitFor(kBlockUtf8)) pty.type("4\r");
  });
  const Count value = readDayCount(console, 5, 7);
  typist.join();
  EXPECT_EQ(value, 4);
}

TEST_F(FieldOnTerminal, AnIdleFieldDoesNotWakeUp) {
  std::thread typist([this] {
    if (!reader.waitFor(kBlockUtf8)) return;
    pty.type("7");
    std::this_thread::sleep_for(400ms);
    pty.type("\r");
  });
  const Count value = readDayCount(console, 5, 7);
  typist.join();
  EXPECT_EQ(value, 7);
  // One wake-up for each key; none while the field waits. (A field that
  // polled every 25 ms would wake up some sixteen times.)
  EXPECT_EQ(console.wakeUps(), 2u);
}

}  // namespace
}  // namespace shell
