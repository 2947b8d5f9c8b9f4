/*
 * Reads a count key by key, keeping it as text and repainting the field before each wait; the text
 * becomes a number only after Enter.
 */
#include "shell/entry_field.h"

#include <string>

namespace shell {

namespace {

constexpr char kBlock[] = "\xDB";  // █

bool isChar(console::Key key, std::uint8_t ch) {
  return !key.extended() && key.ch == ch;
}

}  // namespace

Count readDayCount(console::Console& console, int row, int col) {
  console::Screen& screen = console.screen();
  std::string entryText;
  while (console.pollKey()) {  // only what was typed before the field
  }

  for (;;) {
    screen.moveTo(row, col);
    // Text, block and blanks fill five cells at any length, so a digit removed by Backspace is
    // painted over: "12" takes 2 + 1 + 2.
    screen.write(entryText + kBlock + std::string(4 - entryText.size(), ' '));

    const console::Key key = console.waitKey();
    if (!key.extended() && key.ch >= '0' && key.ch <= '9' && entryText.size() < 4) {
      entryText += static_cast<char>(key.ch);
    } else if (isChar(key, console::kEnter)) {
      screen.moveTo(row, col);
      screen.write(entryText + std::string(5 - entryText.size(), ' '));
      break;
    } else if (isChar(key, console::kBackspace) && !entryText.empty()) {
      entryText.pop_back();
    } else {
      console.beep();
    }
  }

  Count value = 0;
  for (char c : entryText) value = value * 10 + (c - '0');
  // Enter on an empty field and "000" both come to 0, and both are shown as a single 0.
  if (value == 0) {
    screen.moveTo(row, col);
    screen.writeLine("0    ");
  }
  return value;
}

}  // namespace shell
