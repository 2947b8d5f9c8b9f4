/*
 * Prints a report through CUPS to a private print server and checks both the job that arrives and
 * the screen left behind. The fixture starts the server and computes the expected page. A test
 * first scripts what happens while the printer message waits for a key, such as adding the queue,
 * and then calls printReport, which runs that script whenever it waits.
 */
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "console/terminal/printer_choice.h"
#include "output/print_report.h"
#include "output/report.h"
#include "output_fixture.h"
#include "support/memory_console.h"
#include "support/private_spooler.h"

namespace {

using console::ChosenPrinter;
using testing_spooler::PrivateSpooler;

constexpr std::string_view kMessage =
    "  Printer error.  Reset printer, then press any key to continue.                ";

// The in-memory console with the printer the programs use, pointed at a
// private spooler.
class SpoolerConsole : public console::MemoryConsole {
 public:
  explicit SpoolerConsole(const std::string& builtIn)
      : printer_(builtIn, std::chrono::seconds(1)) {}
  console::Printer& printer() override { return printer_; }

 private:
  ChosenPrinter printer_;
};

std::string asSent(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// The report of six runs a day, printed to the spooler's queue "office" by
// the built-in choice "cups:office", on a screen that holds the marker.
class PrintReportToSpooler : public testing::Test {
 protected:
  void SetUp() override {
    // The skip leaves SetUp before a spooler exists; TearDown still runs and then resets an empty
    // optional.
    if (!PrivateSpooler::available()) GTEST_SKIP() << PrivateSpooler::unavailable();
    ::unsetenv(ChosenPrinter::kVariable);
    spooler.emplace();
    // Makes the CUPS library forget the server it remembers and look up its default again.
    // TearDown does the same once the spooler is gone, so that no server carries over into the
    // next test.
    cupsSetServer(nullptr);
    computeWeek(state, variant, {6, 6, 6, 6, 6, 6, 6});
    page = asSent(reportLines(state, variant));
    fillWithMarker(console.screen());
  }
  void TearDown() override {
    spooler.reset();
    cupsSetServer(nullptr);
  }

  // While the key is awaited: the message on row 20, on row 21 the reason
  // that names the printer and has `says` in it, and nothing printed yet.
  void expectFault(const std::string& says) {
    // The step runs later, inside printReport, so `says` is captured by value. Each call needs a
    // key typed after it to let the printing go on.
    console.then([this, says] {
      EXPECT_EQ(console.screen().text(20), kMessage);
      const std::string reason = console.screen().text(21);
      EXPECT_EQ(reason.rfind("  printer cups:office: ", 0), 0u) << reason;
      EXPECT_NE(reason.find(says), std::string::npos) << reason;
      EXPECT_TRUE(spooler->jobs("office").empty());
    });
  }
  void expectOnePageAndAQuietScreen() {
    EXPECT_TRUE(console.scriptDone());
    EXPECT_EQ(spooler->jobs("office", 1), std::vector<std::string>{page});
    // The message and its reason are wiped to blanks, not to the marker that stood there before.
    EXPECT_EQ(console.screen().text(20), std::string(80, ' '));
    EXPECT_EQ(console.screen().text(21), std::string(80, ' '));
    for (int row = 1; row <= 19; ++row) {
      for (int col = 1; col <= console::Screen::kCols; ++col) {
        ASSERT_EQ(console.screen().at(row, col), markerAt(row, col)) << row << "," << col;
      }
    }
  }

  // Declared before `state`, which is built from its engine.
  const Variant& variant = rotaplan4Variant();
  CalcState state{variant.engine};
  std::string page;
  std::optional<PrivateSpooler> spooler;
  SpoolerConsole console{"cups:office"};
};

TEST_F(PrintReportToSpooler, AReadyQueueGetsThePageAsOneJob) {
  spooler->addQueue("office");
  printReport(console, state, variant);
  EXPECT_EQ(spooler->jobs("office", 1), std::vector<std::string>{page});
  EXPECT_EQ(console.beeps(), 0);
}

// The first try and the retry after the first key both fail, which makes two beeps; the queue is
// added before the second key, so the third try succeeds.
TEST_F(PrintReportToSpooler, AMissingQueueShowsTheReasonThenOneKeyPrintsTheWholePageOnce) {
  expectFault("does not exist");
  console.type("k");
  expectFault("does not exist");
  console.then([this] { spooler->addQueue("office"); }).type("k");
  printReport(console, state, variant);
  EXPECT_EQ(console.beeps(), 2);
  expectOnePageAndAQuietScreen();
}

// The queue is added before the server stops, so the script only has to start the server again
// before the key.
TEST_F(PrintReportToSpooler, AStoppedServerShowsTheReasonThenOneKeyPrintsTheWholePageOnce) {
  spooler->addQueue("office");
  spooler->stop();
  expectFault("no print server at " + spooler->server() + " (is CUPS running?)");
  console.then([this] { spooler->start(); }).type("k");
  printReport(console, state, variant);
  EXPECT_EQ(console.beeps(), 1);
  expectOnePageAndAQuietScreen();
}

}  // namespace
