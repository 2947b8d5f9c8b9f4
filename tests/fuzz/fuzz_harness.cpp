#include "tests/fuzz/fuzz_harness.h"

#include <algorithm>
#include <array>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "output/variant.h"
#include "output/variant_texts.h"
#include "programs/variants.h"
#include "shell/pass_loop.h"
#include "support/memory_console.h"

namespace fuzz {
namespace {

constexpr int kTitleFg = 0;
constexpr int kTitleBg = 5;  // background 13 as the console keeps it
constexpr int kFrameFg = 15;
constexpr int kBarFg = 0;
constexpr int kBarBg = 4;  // background 12 as the console keeps it
constexpr int kBarRow = 20;
const std::string kTab(9, ' ');  // report text lines start in column 10

const std::string kResultsPrompt =
    "  Press R to run again, P to print, or any other key to return to system        ";
const std::string kErrorPrompt =
    "  Press R to run again or any other key to return to system                     ";
const std::string kPrinterMessage =
    "  Printer error.  Reset printer, then press any key to continue.                ";

// One cell of the frame and its cp437 character.
struct FrameCell {
  int row;
  int col;
  char ch;
};

// Every frame cell of the entry screen, rows 2 to 19.
const std::vector<FrameCell>& frameCells() {
  static const std::vector<FrameCell> cells = [] {
    std::vector<FrameCell> out;
    auto rule = [&out](int row, char left, char joint, char right) {
      for (int col = 1; col <= 80; ++col) {
        const bool inner = col == 24 || col == 63;
        out.push_back({row, col, col == 1 ? left : col == 80 ? right : inner ? joint : '\xCD'});
      }
    };
    rule(2, '\xC9', '\xCB', '\xBB');   // ╔ ╦ ╗
    rule(9, '\xCC', '\xCE', '\xB9');   // ╠ ╬ ╣
    rule(14, '\xCC', '\xCA', '\xB9');  // ╠ ╩ ╣
    rule(19, '\xC8', '\xCD', '\xBC');  // ╚ ╝
    for (int row = 3; row <= 18; ++row) {
      if (row == 9 || row == 14) continue;
      for (int col : {1, 24, 63, 80}) {
        if (row < 14 || col == 1 || col == 80) out.push_back({row, col, '\xBA'});  // ║
      }
    }
    return out;
  }();
  return cells;
}

std::string cellText(int row, int col, const console::Cell& cell) {
  return "row " + std::to_string(row) + " col " + std::to_string(col) + ": char " +
         std::to_string(cell.ch) + " colours " + std::to_string(cell.fg) + " on " +
         std::to_string(cell.bg);
}

// Row 21 under the printer message: the in-memory printer's reason after two
// blanks, in yellow on black.
std::string reasonViolation(const console::Screen& screen) {
  std::string reason = "  printer not ready";
  reason.resize(console::Screen::kCols, ' ');
  if (screen.text(kBarRow + 1) != reason)
    return "row 21 reads \"" + screen.text(kBarRow + 1) + "\"";
  for (int col = 1; col <= console::Screen::kCols; ++col) {
    const console::Cell& cell = screen.at(kBarRow + 1, col);
    if (cell.fg != 14 || cell.bg != 0)
      return "reason colours at " + cellText(kBarRow + 1, col, cell);
  }
  return {};
}

// Row 20 while a key is awaited: one of the three bars, all of it black on red.
std::string barViolation(const console::Screen& screen, const std::string& text) {
  for (int col = 1; col <= console::Screen::kCols; ++col) {
    const console::Cell& cell = screen.at(kBarRow, col);
    if (cell.fg != kBarFg || cell.bg != kBarBg) return "bar colours at " + cellText(20, col, cell);
  }
  if (text != kResultsPrompt && text != kErrorPrompt && text != kPrinterMessage) {
    return "row 20 holds no prompt: \"" + text + "\"";
  }
  return {};
}

constexpr const char* kDayNames[] = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};

// A count as the screens and the report write it: a blank, the digits, a blank.
std::string counted(long value) {
  std::string text(1, ' ');
  text += std::to_string(value);
  text += ' ';
  return text;
}

std::string padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// The week as the seven entry fields show it when the menu is up.
struct ShownWeek {
  std::array<long, 8> value{};  // days 1..7; 0 for a day never asked
  int asked = 0;                // the fields that were finished, Monday onwards
  long total = 0;
};

// Reads the fields: each finished field shows its digits as typed followed by
// blanks, or "0" alone for a zero; a field never reached is blank, and only
// the days after the last finished one may be. Gives the broken rule, if any.
std::string readWeek(const console::Screen& screen, ShownWeek& week) {
  for (int d = 1; d <= 7; ++d) {
    const int row = d < 5 ? d + 4 : d;
    const int col = d < 5 ? 7 : 18;
    const std::string field = screen.text(row, col, 5);
    const std::size_t digits = std::min(field.find_first_not_of("0123456789"), field.size());
    const bool blanksAfter = field.find_first_not_of(' ', digits) == std::string::npos;
    if (digits == 0 && blanksAfter) continue;  // never reached
    if (digits == 0 || !blanksAfter || week.asked != d - 1) {
      return "the field of " + std::string(kDayNames[d - 1]) + " reads \"" + field + "\"";
    }
    const long value = std::stol(field.substr(0, digits));
    if (value == 0 && field != "0    ") {
      return "the zero field of " + std::string(kDayNames[d - 1]) + " reads \"" + field + "\"";
    }
    week.value[d] = value;
    week.asked = d;
    week.total += value;
  }
  return {};
}

// The left lower box when the menu is up: the weekly total of the results, or
// the overflow message for the day that pushed the total over the limit. The
// fault screen never comes up: no week of typed counts may fault.
std::string weekViolation(const console::Screen& screen, const Variant& variant, bool resultsForm,
                          ShownWeek& week) {
  if (std::string why = readWeek(screen, week); !why.empty()) return why;
  std::array<std::string, 4> box;
  for (int i = 0; i < 4; ++i) box[i] = screen.text(10 + i, 3, 21);
  if (box[0].starts_with("Error")) return "a pass ended in the fault screen";
  const long limit = variant.engine.weeklyLimit;
  if (resultsForm) {
    if (week.asked != 7) return "results after " + std::to_string(week.asked) + " days";
    if (week.total > limit) return "a total over the limit was accepted";
    if (box[0] != padded("Daily runs", 21) ||
        box[1] != padded("per week:" + counted(week.total), 21)) {
      return "the weekly total reads \"" + box[0] + "\" \"" + box[1] + "\"";
    }
    return {};
  }
  if (week.total <= limit || week.total - week.value[week.asked] > limit) {
    return "overflow shown for a total of " + std::to_string(week.total) + " after " +
           std::to_string(week.asked) + " days";
  }
  const std::array<std::string, 4> message = {"Overflow:", "Total daily runs", "per week cannot",
                                              std::string(overflowText(variant.engine))};
  for (int i = 0; i < 4; ++i) {
    if (box[i] != padded(message[i], 21)) return "the overflow message reads \"" + box[i] + "\"";
  }
  return {};
}

// Stops a run at its first violation; no part of the program catches it.
struct Stop {};

// The in-memory console with the checks made at every key read and at every
// showing of the run-again menu.
class CheckingConsole : public console::MemoryConsole {
 public:
  explicit CheckingConsole(const Variant& variant) : variant_(variant) {}

  // An entry field starts with a poll (its discard) and then waits for keys
  // until Enter: meanwhile the entry screen's lasting parts stand, and rows 20
  // to 25 are still blank. A screen that has not changed since it passed is
  // not checked again.
  std::optional<console::Key> pollKey() override {
    inField_ = true;
    checkField();
    return MemoryConsole::pollKey();
  }

  // The fields, the menu and the printer recovery wait.
  console::Key waitKey() override {
    if (inField_) {
      checkField();
      const console::Key key = MemoryConsole::waitKey();
      if (key == console::charKey(console::kEnter)) inField_ = false;
      return key;
    }
    const std::string bar = screen().text(kBarRow);
    // Below the printer message, row 21 holds the reason.
    require(screenViolation(screen(), variant_, kBarRow + (bar == kPrinterMessage ? 2 : 1)));
    require(barViolation(screen(), bar));
    if (bar == kPrinterMessage) {
      require(reasonViolation(screen()));
      ++report_.printerFaults;
      return MemoryConsole::waitKey();
    }
    checkMenu(bar == kResultsPrompt);
    const console::Key key = MemoryConsole::waitKey();
    lastMenuKey_ = key;
    lastMenuOffersPrint_ = bar == kResultsPrompt;
    return key;
  }

  // After the program returned: the menu bar is cleared to black, the cursor
  // stands at its start and the colours are bright white on black.
  void checkEnd() {
    require(screenViolation(screen(), variant_, kBarRow + 1));
    for (int col = 1; col <= console::Screen::kCols; ++col) {
      const console::Cell& cell = screen().at(kBarRow, col);
      if (cell.ch != ' ' || cell.bg != 0)
        fail("row 20 not cleared at the end: " + cellText(20, col, cell));
    }
    if (screen().cursorRow() != kBarRow || screen().cursorCol() != 1)
      fail("cursor not at row 20, column 1 at the end");
    if (screen().foreground() != console::Colour::BrightWhite ||
        screen().background() != console::Colour::Black)
      fail("colours not bright white on black at the end");
    if (lastMenuKey_ && isRunAgain(*lastMenuKey_)) fail("the program ended on R");
    if (lastMenuKey_ && isPrint(*lastMenuKey_) && lastMenuOffersPrint_)
      fail("the program ended on P");
  }

  void fail(std::string what) {
    if (report_.violation.empty()) report_.violation = std::move(what);
    throw Stop{};
  }

  RunReport& report() { return report_; }

 private:
  static bool isRunAgain(console::Key key) { return key.ch == 'R' || key.ch == 'r'; }
  static bool isPrint(console::Key key) { return key.ch == 'P' || key.ch == 'p'; }

  void checkField() {
    if (polledVersion_ != screen().version()) {
      require(screenViolation(screen(), variant_, kBarRow));
      polledVersion_ = screen().version();
    }
  }

  void require(const std::string& violation) {
    if (!violation.empty()) fail(violation);
  }

  // A showing of the menu. The lines printed since the last showing form one
  // whole page exactly when the last menu key was a print choice; every page of
  // a pass is the same.
  void checkMenu(bool offersPrint) {
    ShownWeek week;
    require(weekViolation(screen(), variant_, offersPrint, week));
    const std::vector<std::string>& lines = memoryPrinter().lines();
    const std::vector<std::string> page(lines.begin() + static_cast<std::ptrdiff_t>(printedMark_),
                                        lines.end());
    printedMark_ = lines.size();
    const bool printed = lastMenuKey_ && isPrint(*lastMenuKey_) && lastMenuOffersPrint_;
    if (!printed) {
      if (!page.empty()) fail("lines printed outside a report");
      if (lastMenuKey_ && !isRunAgain(*lastMenuKey_))
        fail("the menu came back after a key that ends");
      ++report_.passesFinished;
      passPage_.clear();
      return;
    }
    if (!offersPrint) fail("the menu lost its print choice after a report");
    const std::string title = kTab + reportTitle(variant_.texts);
    if (page.empty() || page.front() != title) fail("report does not start with its title");
    if (page.back() != "\f") fail("report does not end with the form feed");
    if (page.size() < 15) fail("report of " + std::to_string(page.size()) + " lines");
    for (int d = 1; d <= 7; ++d) {
      if (page[5 + d] != kTab + kDayNames[d - 1] + ":" + counted(week.value[d])) {
        fail("report line \"" + page[5 + d] + "\" for the typed " + std::to_string(week.value[d]));
      }
    }
    if (page[14] != kTab + "Daily runs per week:" + counted(week.total)) {
      fail("report line \"" + page[14] + "\" for the weekly total " + std::to_string(week.total));
    }
    if (!passPage_.empty() && page != passPage_) fail("two reports of one pass differ");
    passPage_ = page;
    ++report_.pagesPrinted;
  }

  const Variant& variant_;
  RunReport report_;
  std::optional<console::Key> lastMenuKey_;
  bool lastMenuOffersPrint_ = false;
  std::size_t printedMark_ = 0;
  std::vector<std::string> passPage_;
  std::optional<std::uint64_t> polledVersion_;
  bool inField_ = false;
};

// Reads the bytes after the first into script items.
class ScriptReader {
 public:
  ScriptReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool done() const { return next_ >= bytes_.size(); }
  std::uint8_t take(std::uint8_t fallback = 0) { return done() ? fallback : bytes_[next_++]; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t next_ = 0;
};

void buildScript(console::MemoryConsole& console, std::span<const std::uint8_t> bytes) {
  console::MemoryPrinter& printer = console.memoryPrinter();
  ScriptReader in(bytes);
  while (!in.done()) {
    const std::uint8_t b = in.take();
    switch (b) {
      case '.':
        console.pause();
        break;
      case '\r':
      case '\n':
        console.press(console::charKey(console::kEnter));
        break;
      case 0x00:
        console.press(console::extendedKey(in.take(0x48)));
        break;
      case 0x01:
        console.press(console::charKey(in.take('.')));
        break;
      case 0x02:
        console.ctrlBreak();
        break;
      case 0x03: {
        const std::uint8_t n = in.take();
        console.then(
            [&printer, n] { printer.failLine(printer.lines().size() + n % 64, n / 64 + 1); });
        break;
      }
      case 0x04:
      case 0x05:
        console.then([&printer, b] { printer.setOffline(b == 0x04); });
        break;
      case 0x06: {
        const int high = in.take();
        const int low = in.take();
        console.pause();
        console.type(std::to_string((high * 256 + low) % 10000));
        console.press(console::charKey(console::kEnter));
        break;
      }
      default:
        console.press(console::charKey(b));
    }
  }
}

}  // namespace

std::string screenViolation(const console::Screen& screen, const Variant& variant,
                            int firstBlankRow) {
  const std::string title = screen.text(1);
  std::string bar = titleText(variant.texts);
  bar.resize(console::Screen::kCols, ' ');
  if (title != bar) return "title bar reads \"" + title + "\"";
  for (int col = 1; col <= console::Screen::kCols; ++col) {
    const console::Cell& cell = screen.at(1, col);
    if (cell.fg != kTitleFg || cell.bg != kTitleBg)
      return "title colours at " + cellText(1, col, cell);
  }
  for (const FrameCell& frame : frameCells()) {
    const console::Cell& cell = screen.at(frame.row, frame.col);
    if (cell.ch != static_cast<std::uint8_t>(frame.ch) || cell.fg != kFrameFg || cell.bg != 0) {
      return "frame broken at " + cellText(frame.row, frame.col, cell);
    }
  }
  for (int row = firstBlankRow; row <= console::Screen::kRows; ++row) {
    for (int col = 1; col <= console::Screen::kCols; ++col) {
      const console::Cell& cell = screen.at(row, col);
      if (cell.ch != ' ' || cell.bg != 0) return "not blank at " + cellText(row, col, cell);
    }
  }
  return {};
}

RunReport runKeys(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > kMaxInput) bytes = bytes.first(kMaxInput);
  const bool fiveDay = !bytes.empty() && (bytes.front() & 1) != 0;
  const Variant& variant = fiveDay ? rotaplan5Variant() : rotaplan4Variant();
  CheckingConsole console(variant);
  buildScript(console, bytes.empty() ? bytes : bytes.subspan(1));
  RunReport& report = console.report();
  try {
    try {
      shell::runPasses(console, variant);
      report.ending = Ending::Returned;
      console.checkEnd();
    } catch (const console::ScriptExhausted&) {
      report.ending = Ending::ScriptExhausted;
    } catch (const console::BreakRequested&) {
      report.ending = Ending::Break;
    } catch (const std::exception& e) {
      console.fail(std::string("an exception left the program: ") + e.what());
    }
  } catch (const Stop&) {
  }
  return report;
}

}  // namespace fuzz
