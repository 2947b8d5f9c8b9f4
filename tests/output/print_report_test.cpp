#include "output/print_report.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "output/report.h"
#include "output_fixture.h"
#include "support/memory_console.h"

namespace {

constexpr std::string_view kMessage =
    "  Printer error.  Reset printer, then press any key to continue.                ";
static_assert(kMessage.size() == 80);

// Black on background 12, which the screen keeps as red (4).
constexpr console::Cell kBarCell{' ', 0, 4};

// Row 20 holds the text in black on red.
testing::AssertionResult row20Holds(const console::Screen& screen, std::string_view text) {
  for (int col = 1; col <= console::Screen::kCols; ++col) {
    const console::Cell want{static_cast<std::uint8_t>(text[col - 1]), kBarCell.fg, kBarCell.bg};
    if (!(screen.at(20, col) == want)) {
      return testing::AssertionFailure()
             << "row 20 col " << col << " reads \"" << screen.text(20) << "\"";
    }
  }
  return testing::AssertionSuccess();
}

// Row 21 holds the reason in yellow on black, after two blanks; blank is the
// cleared screen's light grey on black.
testing::AssertionResult row21Holds(const console::Screen& screen, std::string_view reason) {
  std::string text = reason.empty() ? std::string() : "  " + std::string(reason);
  text.resize(console::Screen::kCols, ' ');
  const std::uint8_t fg = reason.empty() ? 7 : 14;
  for (int col = 1; col <= console::Screen::kCols; ++col) {
    const console::Cell want{static_cast<std::uint8_t>(text[col - 1]), fg, 0};
    if (!(screen.at(21, col) == want)) {
      return testing::AssertionFailure()
             << "row 21 col " << col << " reads \"" << screen.text(21) << "\"";
    }
  }
  return testing::AssertionSuccess();
}

// Every row but 20 and 21 still holds the marker.
testing::AssertionResult otherRowsUntouched(const console::Screen& screen) {
  for (int row = 1; row <= console::Screen::kRows; ++row) {
    if (row == 20 || row == 21) continue;
    for (int col = 1; col <= console::Screen::kCols; ++col) {
      if (!(screen.at(row, col) == markerAt(row, col))) {
        return testing::AssertionFailure() << "row " << row << " col " << col << " changed";
      }
    }
  }
  return testing::AssertionSuccess();
}

// The week of six runs a day printed on a console whose screen holds the
// marker.
class PrintReport : public testing::Test {
 protected:
  PrintReport() : state(variant.engine) {
    computeWeek(state, variant, {6, 6, 6, 6, 6, 6, 6});
    page = reportLines(state, variant);
    fillWithMarker(console.screen());
  }

  console::MemoryPrinter& printer() { return console.memoryPrinter(); }
  const console::Screen& screen() const { return console.screen(); }

  const Variant& variant = rotaplan4Variant();
  CalcState state;
  std::vector<std::string> page;
  console::MemoryConsole console;
};

}  // namespace

TEST_F(PrintReport, AReadyPrinterTakesThePageAndTheScreenStaysAsItWas) {
  printReport(console, state, variant);
  EXPECT_EQ(printer().lines(), page);
  EXPECT_EQ(printer().attempts(), 59);
  EXPECT_EQ(console.beeps(), 0);
  EXPECT_TRUE(otherRowsUntouched(screen()));
  for (int col = 1; col <= console::Screen::kCols; ++col) {
    EXPECT_EQ(screen().at(20, col), kMarker) << col;
    EXPECT_EQ(screen().at(21, col), kMarker) << col;
  }
}

TEST_F(PrintReport, TwoPrintingsGiveTheSamePage) {
  printer().failLine(3, 1);
  console.type("x");
  printReport(console, state, variant);
  printReport(console, state, variant);
  const auto& lines = printer().lines();
  ASSERT_EQ(lines.size(), 2 * page.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 59), page);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 59, lines.end()), page);
}

TEST_F(PrintReport, EachKeyRetriesTheFailedLineUntilItIsTaken) {
  const struct {
    std::size_t line;  // 0-based, as the printer counts them
    int times;
  } cases[] = {{0, 1}, {20, 3}, {58, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "line " << c.line << " fails " << c.times << " times");
    console::MemoryConsole con;
    fillWithMarker(con.screen());
    console::MemoryPrinter& print = con.memoryPrinter();
    print.failLine(c.line, c.times);
    for (int k = 1; k <= c.times; ++k) {
      // While the key is awaited: the beep has sounded, the message is up,
      // and the line has been tried once more per key so far.
      con.then([&con, &print, k, line = c.line] {
        EXPECT_EQ(con.beeps(), k);
        EXPECT_TRUE(row20Holds(con.screen(), kMessage));
        EXPECT_TRUE(row21Holds(con.screen(), "printer not ready"));
        EXPECT_EQ(con.screen().cursorRow(), 21);
        EXPECT_EQ(con.screen().cursorCol(), 1);
        EXPECT_EQ(print.attempts(), static_cast<int>(line) + k);
        EXPECT_EQ(print.lines().size(), line);
      });
      con.type("k");
    }
    printReport(con, state, variant);
    EXPECT_TRUE(con.scriptDone());
    EXPECT_EQ(print.lines(), page);
    EXPECT_EQ(print.attempts(), 59 + c.times);
    EXPECT_EQ(con.beeps(), c.times);
    EXPECT_TRUE(row20Holds(con.screen(), std::string(80, ' ')));
    EXPECT_TRUE(row21Holds(con.screen(), ""));
    EXPECT_TRUE(otherRowsUntouched(con.screen()));
    EXPECT_EQ(con.screen().foreground(), console::Colour::Black);
    EXPECT_EQ(con.screen().background(), console::Colour::Red);
  }
}

TEST_F(PrintReport, FaultsOnSeveralLinesEachGetTheirRecovery) {
  printer().failLine(5, 1);
  printer().failLine(40, 2);
  console.type("abc");
  printReport(console, state, variant);
  EXPECT_TRUE(console.scriptDone());
  EXPECT_EQ(printer().lines(), page);
  EXPECT_EQ(console.beeps(), 3);
}

TEST_F(PrintReport, APrinterThatStaysOfflineBringsTheMessageBackAfterEveryKey) {
  printer().setOffline(true);
  console.type("abc");
  EXPECT_THROW(printReport(console, state, variant), console::ScriptExhausted);
  // Three keys, each followed by a retry that failed, and the fourth wait.
  EXPECT_EQ(printer().attempts(), 4);
  EXPECT_EQ(console.beeps(), 4);
  EXPECT_TRUE(printer().lines().empty());
  EXPECT_TRUE(row20Holds(screen(), kMessage));
  EXPECT_TRUE(row21Holds(screen(), "printer not ready"));
  EXPECT_TRUE(otherRowsUntouched(screen()));
}

TEST_F(PrintReport, APrinterMadeReadyAgainCompletesThePage) {
  printer().setOffline(true);
  console.type("ab").then([this] { printer().setOffline(false); }).type("c");
  printReport(console, state, variant);
  EXPECT_EQ(printer().lines(), page);
  EXPECT_EQ(console.beeps(), 3);
  EXPECT_TRUE(row20Holds(screen(), std::string(80, ' ')));
  EXPECT_TRUE(row21Holds(screen(), ""));
}

TEST_F(PrintReport, CtrlBreakWhileTheMessageWaitsEndsThePrinting) {
  printer().failLine(5, 1);
  console.ctrlBreak().type("x");
  EXPECT_THROW(printReport(console, state, variant), console::BreakRequested);
  EXPECT_EQ(printer().lines().size(), 5u);
  EXPECT_EQ(console.beeps(), 1);
  EXPECT_TRUE(row20Holds(screen(), kMessage));
  EXPECT_FALSE(console.scriptDone());
  // The reason is gone, so that "*Break*" at the cursor stands on a clean row.
  EXPECT_TRUE(row21Holds(screen(), ""));
  EXPECT_EQ(screen().cursorRow(), 21);
  EXPECT_EQ(screen().cursorCol(), 1);
}

// A reason longer than the row is cut at column 80, and bytes that are no
// printable ASCII show as '?'.
TEST(PrinterFaultRecovery, TheReasonFitsRow21) {
  struct Reason : console::Printer {
    std::string reason;
    bool failed = false;
    void printLine(std::string_view) override {
      if (!failed) {
        failed = true;
        throw console::PrinterFault(reason);
      }
    }
  };
  const struct {
    std::string reason;
    std::string shown;
  } cases[] = {
      {std::string(100, 'r'), std::string(78, 'r')},
      {"printer cups:b\xC3\xBCro: \x1B[2J gone\n", "printer cups:b??ro: ?[2J gone?"},
  };
  for (const auto& c : cases) {
    struct Console : console::MemoryConsole {
      Reason failing;
      console::Printer& printer() override { return failing; }
    } con;
    con.failing.reason = c.reason;
    con.then([&con, &c] { EXPECT_TRUE(row21Holds(con.screen(), c.shown)) << c.shown; }).type("k");
    CalcState state(rotaplan4Variant().engine);
    printReport(con, state, rotaplan4Variant());
    EXPECT_TRUE(con.scriptDone());
    EXPECT_TRUE(row21Holds(con.screen(), ""));
  }
}

namespace {

// Row 21 while the printer message waits for the key, after a first line
// that failed with this fault.
std::string shownReason(const console::PrinterFault& fault) {
  struct Failing : console::Printer {
    const console::PrinterFault* fault = nullptr;
    void printLine(std::string_view) override {
      if (fault != nullptr) {
        const console::PrinterFault once = *fault;
        fault = nullptr;
        throw once;
      }
    }
  };
  struct Console : console::MemoryConsole {
    Failing failing;
    console::Printer& printer() override { return failing; }
  } con;
  con.failing.fault = &fault;
  std::string shown;
  con.then([&con, &shown] { shown = con.screen().text(21); }).type("k");
  CalcState state(rotaplan4Variant().engine);
  printReport(con, state, rotaplan4Variant());
  return shown;
}

}  // namespace

// A printer's name too long for row 21 is shortened in its middle, to "...",
// so that the whole of what happened shows with the start and the end of the
// name; a byte that is no printable ASCII counts as the '?' it shows as.
TEST(PrinterFaultRecovery, ALongPrinterNameIsShortenedSoThatTheWholeReasonShows) {
  std::string deep = "/home/planner";
  while (deep.size() < 290) deep += "/depot";
  deep += "/b\xC3\xBCro/lp0";
  const std::string notThere = " not reachable: No such file or directory";
  const std::string noServer = ": no print server at 127.0.0.1:63101 (is CUPS running?)";
  const std::string badChoice = " (ROTAPLAN_PRINTER) is not an absolute path, cups or cups:NAME";
  const struct {
    std::string name;
    std::string happened;
    std::string start;  // of the name as shown
    std::string end;
  } cases[] = {
      {deep, notThere, "/home/pl", "/b??ro/lp0"},
      {"cups:" + std::string(200, 'q') + "-annex", noServer, "cups", "qq-annex"},
      {"\"" + std::string(120, 'x') + "\"", badChoice, "\"", "x\""},
  };
  for (const auto& c : cases) {
    const std::string shown = shownReason(console::PrinterFault(c.name, c.happened));
    const std::string reason = shown.substr(2);
    EXPECT_EQ(shown.substr(0, 2), "  ");
    EXPECT_EQ(reason.rfind("printer " + c.start, 0), 0u) << shown;
    EXPECT_NE(reason.find(c.end + c.happened), std::string::npos) << shown;
    EXPECT_EQ(reason.size(), 78u) << shown;  // the row's last cell is the reason's last
    EXPECT_EQ(reason.back(), c.happened.back()) << shown;
    EXPECT_NE(reason.find("..."), std::string::npos) << shown;
  }
  // A name that fits is shown whole.
  EXPECT_EQ(shownReason(console::PrinterFault("/dev/usb/lp0", notThere)),
            ("  printer /dev/usb/lp0" + notThere).append(80 - 22 - notThere.size(), ' '));
}
