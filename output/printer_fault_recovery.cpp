#include "output/printer_fault_recovery.h"

#include <string>

#include "output/screen_geometry.h"

namespace {

constexpr int kRow = screen_geometry::kPromptRow;
constexpr console::Colour kBlack = console::Colour::Black;
// Light red, shown as red: the console keeps three bits of a background.
constexpr console::Colour kRed = console::Colour::LightRed;

// The message fills the whole row.
std::string message() {
  std::string text = "  Printer error.  Reset printer, then press any key to continue.";
  text.resize(console::Screen::kCols, ' ');
  return text;
}

}  // namespace

void recoverPrinterFault(console::Console& console) {
  console::Screen& screen = console.screen();
  console.beep();
  screen.setColours(kBlack, kRed);
  screen.moveTo(kRow, 1);
  screen.writeLine(message());
  console.show();
  console.waitKey();
  screen.moveTo(kRow, 1);
  screen.writeLine(std::string(console::Screen::kCols, ' '));
  console.show();
}
