#include "output/printer_fault_recovery.h"

#include <string>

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

// The message fills the whole row.
std::string message() {
  std::string text = "  Printer error.  Reset printer, then press any key to continue.";
  text.resize(console::Screen::kCols, ' ');
  return text;
}

// The reason as it fits the row: two blanks before it, bytes that are no
// printable ASCII (a spooler's message may come in any language) as '?', cut
// at column 80.
std::string reasonLine(std::string_view reason) {
  std::string text = "  ";
  for (const char c : reason) text += c >= ' ' && c <= '~' ? c : '?';
  text.resize(console::Screen::kCols, ' ');
  return text;
}

// Writes a whole row and leaves the cursor at its start.
void writeRow(console::Screen& screen, int row, const std::string& text) {
  screen.moveTo(row, 1);
  screen.write(text);
  screen.moveTo(row, 1);
}

}  // namespace

void recoverPrinterFault(console::Console& console, std::string_view reason) {
  console::Screen& screen = console.screen();
  console.beep();
  screen.setColours(kReason, kBlack);
  writeRow(screen, kReasonRow, reasonLine(reason));
  screen.setColours(kBlack, kRed);
  screen.moveTo(kRow, 1);
  screen.writeLine(message());
  console.show();
  console.waitKey();
  screen.moveTo(kRow, 1);
  screen.writeLine(std::string(console::Screen::kCols, ' '));
  screen.setColours(kBlank, kBlack);
  writeRow(screen, kReasonRow, std::string(console::Screen::kCols, ' '));
  screen.setColours(kBlack, kRed);
  console.show();
}
