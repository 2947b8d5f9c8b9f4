#include "shell/entry_field.h"

#include <string>

namespace {

constexpr char kBlock[] = "\xDB";  // █

bool isChar(const std::optional<console::Key>& key, std::uint8_t ch) {
  return key && !key->extended() && key->ch == ch;
}

}  // namespace

Count readDayCount(console::Console& console, int row, int col) {
  console::Screen& screen = console.screen();
  std::string entryText;
  while (console.pollKey()) {
  }

  for (;;) {
    screen.moveTo(row, col);
    screen.write(entryText + kBlock + std::string(4 - entryText.size(), ' '));

    const std::optional<console::Key> key = console.pollKey();
    if (key && !key->extended() && key->ch >= '0' && key->ch <= '9' && entryText.size() < 4) {
      entryText += static_cast<char>(key->ch);
    } else if (isChar(key, console::kEnter)) {
      screen.moveTo(row, col);
      screen.write(entryText + std::string(5 - entryText.size(), ' '));
      break;
    } else if (isChar(key, console::kBackspace) && !entryText.empty()) {
      entryText.pop_back();
    } else if (key) {
      console.beep();
    }
  }

  Count value = 0;
  for (char c : entryText) value = value * 10 + (c - '0');
  if (value == 0) {
    screen.moveTo(row, col);
    screen.writeLine("0    ");
  }
  return value;
}
