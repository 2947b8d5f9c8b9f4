#include "output/printer_fault_recovery.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "output/screen_geometry.h"

namespace {

constexpr int kRow = screen_geometry::kPromptRow;
constexpr int kReasonRow = screen_geometry::kReasonRow;
constexpr console::Colour kBlack = console::Colour::Black;
// Light red, shown as red: the console keeps three bits of a background.
constexpr console::Colour kRed = console::Colour::LightRed;
constexpr console::Colour kReason = console::Colour::Yellow;
// A blank row below the frame is in the colours of the cleared screen.
constexpr console::Colour kBlank = console::Colour::LightGrey;

// The reason stands two cells in from the row's start.
constexpr std::size_t kIndent = 2;
constexpr std::size_t kReasonRoom = console::Screen::kCols - kIndent;
// Where a name is cut short: code page 437 has no ellipsis character.
constexpr std::string_view kCut = "...";
// The least of a name that is kept, however long the rest of the reason is:
// its first and last characters around the cut.
constexpr std::size_t kLeastName = kCut.size() + 2;

// The message fills the whole row.
std::string message() {
  std::string text = "  Printer error.  Reset printer, then press any key to continue.";
  text.resize(console::Screen::kCols, ' ');
  return text;
}

// A text as the row shows it: bytes that are no printable ASCII (a spooler's
// message may come in any language, a path in any encoding) as '?'.
std::string printable(std::string_view text) {
  std::string shown;
  for (const char c : text) shown += c >= ' ' && c <= '~' ? c : '?';
  return shown;
}

// The name in at most `width` characters: its start and its end around
// "...". The end, where a path has its file and a queue its own name, keeps
// two thirds of what is kept.
std::string shortened(const std::string& name, std::size_t width) {
  if (name.size() <= width) return name;
  const std::size_t kept = width - kCut.size();
  const std::size_t head = kept / 3;
  return name.substr(0, head) + std::string(kCut) + name.substr(name.size() - (kept - head));
}

// "printer ", the name and what happened, the name shortened so that the
// whole fits the row.
std::string reasonText(const console::PrinterFault& fault) {
  const std::string happened = printable(fault.happened());
  if (fault.printerName().empty()) return happened;
  const std::string lead = "printer ";
  const std::size_t fixed = lead.size() + happened.size();
  const std::size_t room = fixed < kReasonRoom ? kReasonRoom - fixed : 0;
  return lead + shortened(printable(fault.printerName()), std::max(room, kLeastName)) + happened;
}

// The reason after two blanks, cut at column 80 should what happened be too
// long for the row even so.
std::string reasonLine(const console::PrinterFault& fault) {
  std::string text = std::string(kIndent, ' ') + reasonText(fault);
  text.resize(console::Screen::kCols, ' ');
  return text;
}

// Writes a whole row and leaves the cursor at its start.
void writeRow(console::Screen& screen, int row, const std::string& text) {
  screen.moveTo(row, 1);
  screen.write(text);
  screen.moveTo(row, 1);
}

void blankReasonRow(console::Screen& screen) {
  screen.setColours(kBlank, kBlack);
  writeRow(screen, kReasonRow, std::string(console::Screen::kCols, ' '));
  screen.setColours(kBlack, kRed);
}

}  // namespace

void recoverPrinterFault(console::Console& console, const console::PrinterFault& fault) {
  console::Screen& screen = console.screen();
  console.beep();
  screen.setColours(kReason, kBlack);
  writeRow(screen, kReasonRow, reasonLine(fault));
  screen.setColours(kBlack, kRed);
  screen.moveTo(kRow, 1);
  screen.writeLine(message());
  console.show();
  try {
    console.waitKey();
  } catch (const console::BreakRequested&) {
    blankReasonRow(screen);
    throw;
  }
  screen.moveTo(kRow, 1);
  screen.writeLine(std::string(console::Screen::kCols, ' '));
  blankReasonRow(screen);
  console.show();
}
