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

// Every row but 20 still holds the marker.
testing::AssertionResult otherRowsUntouched(const console::Screen& screen) {
  for (int row = 1; row <= console::Screen::kRows; ++row) {
    if (row == 20) continue;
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
  PrintReport() : state(variant) {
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
  EXPECT_TRUE(otherRowsUntouched(screen()));
}

TEST_F(PrintReport, APrinterMadeReadyAgainCompletesThePage) {
  printer().setOffline(true);
  console.type("ab").then([this] { printer().setOffline(false); }).type("c");
  printReport(console, state, variant);
  EXPECT_EQ(printer().lines(), page);
  EXPECT_EQ(console.beeps(), 3);
  EXPECT_TRUE(row20Holds(screen(), std::string(80, ' ')));
}

TEST_F(PrintReport, CtrlBreakWhileTheMessageWaitsEndsThePrinting) {
  printer().failLine(5, 1);
  console.ctrlBreak().type("x");
  EXPECT_THROW(printReport(console, state, variant), console::BreakRequested);
  EXPECT_EQ(printer().lines().size(), 5u);
  EXPECT_EQ(console.beeps(), 1);
  EXPECT_TRUE(row20Holds(screen(), kMessage));
  EXPECT_FALSE(console.scriptDone());
}
