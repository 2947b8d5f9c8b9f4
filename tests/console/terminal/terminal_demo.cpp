// A small program on the terminal backend for the end-to-end tests: it draws
// a framed screen in all colours and shows every key it reads. "q" ends it,
// "b" beeps, "p" prints a line; with --poll it reads keys by polling (with a
// short pause between polls, as a poll never waits).
#include <chrono>
#include <string>
#include <thread>

#include "console/terminal/run_on_terminal.h"

namespace {

using console::Colour;

std::string describe(const console::Key& key) {
  return std::string(key.extended() ? "ext " : "char ")
      .append(std::to_string(key.extended() ? key.code : key.ch));
}

void drawFrame(console::Screen& s) {
  s.setColours(Colour::Black, Colour::LightMagenta);
  s.moveTo(1, 1);
  // The text takes 23 cells, and 57 blanks fill the bar to column 80.
  s.write("  Terminal check \xFE demo" + std::string(57, ' '));
  s.setColours(Colour::BrightWhite, Colour::Black);
  s.moveTo(2, 1);
  // Box characters are code page 437 bytes: a corner, 78 bars and a corner make 80 columns.
  s.write("\xC9" + std::string(78, '\xCD') + "\xBB");
  for (int row = 3; row <= 18; ++row) {
    s.moveTo(row, 1);
    s.write("\xBA");
    s.moveTo(row, 80);
    s.write("\xBA");
  }
  s.moveTo(19, 1);
  s.write("\xC8" + std::string(78, '\xCD') + "\xBC");
  for (int fg = 0; fg < 16; ++fg) {
    // Black on black could not be seen, so label f0 alone gets a grey background.
    s.setColours(static_cast<Colour>(fg), fg == 0 ? Colour::LightGrey : Colour::Black);
    // Steps of four leave a blank after three-character labels; f15 starts at column 63.
    s.moveTo(3, 3 + fg * 4);
    s.write(std::string("f").append(std::to_string(fg)));
  }
  for (int bg = 0; bg < 8; ++bg) {
    s.setColours(Colour::BrightWhite, static_cast<Colour>(bg));
    s.moveTo(4, 3 + bg * 4);
    s.write(std::string("b").append(std::to_string(bg)));
  }
  s.setColours(Colour::LightGreen, Colour::Black);
  s.moveTo(5, 3);
  s.write("block \xDB square \xFE");
}

}  // namespace

int main(int argc, char** argv) {
  const bool polling = argc > 1 && std::string(argv[1]) == "--poll";
  return console::runOnTerminal([polling](console::Console& console) {
    console::Screen& s = console.screen();
    s.clear();
    drawFrame(s);
    int count = 0;
    // The count is drawn before each read, so it shows 0 until the first key has been handled, and
    // the key that ends the loop is never added to the row.
    for (;;) {
      s.setColours(Colour::Yellow, Colour::Black);
      s.moveTo(7, 3);
      s.write(std::string("keys read: ").append(std::to_string(count)).append("   "));
      console::Key key;
      if (polling) {
        std::optional<console::Key> polled;
        // The loop tests whether a key is present, not its value.
        while (!(polled = console.pollKey())) {
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        key = *polled;
      } else {
        key = console.waitKey();
      }
      ++count;
      s.setColours(Colour::Yellow, Colour::Black);
      s.moveTo(8, 3);
      // The trailing blanks wipe what a longer text left, as when "ext 72" follows "char 120".
      s.write(std::string("last key: ").append(describe(key)).append("        "));
      // Tested after the key is written, so "q" is shown as the last key too.
      if (key == console::charKey('q')) break;
      if (key == console::charKey('b')) console.beep();
      if (key == console::charKey('p')) {
        try {
          console.printer().printLine("demo line");
          s.moveTo(9, 3);
          // Padded to the width of the fault text, so either message fully covers the other.
          s.write("printed            ");
        } catch (const console::PrinterFault&) {
          s.moveTo(9, 3);
          s.write("printer fault      ");
        }
      }
    }
    // Blanks row 20, just below the frame, and leaves the cursor at its start in readable colours.
    s.setColours(Colour::Black, Colour::Black);
    s.moveTo(20, 1);
    s.write(std::string(80, ' '));
    s.moveTo(20, 1);
    s.setColours(Colour::BrightWhite, Colour::Black);
  });
}
