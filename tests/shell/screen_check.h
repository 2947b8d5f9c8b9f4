#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "console/screen.h"
#include "output/variant.h"
#include "shell/pass_loop.h"
#include "support/memory_console.h"

// The code page 437 bytes of the few non-ASCII characters the screens use,
// written in the tests as UTF-8 for reading.
inline std::string cp437(std::string_view utf8) {
  static const std::pair<std::string_view, char> map[] = {
      {"╔", '\xC9'}, {"╗", '\xBB'}, {"╚", '\xC8'}, {"╝", '\xBC'}, {"═", '\xCD'},
      {"║", '\xBA'}, {"╦", '\xCB'}, {"╩", '\xCA'}, {"╠", '\xCC'}, {"╣", '\xB9'},
      {"╬", '\xCE'}, {"■", '\xFE'}, {"█", '\xDB'}};
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    bool mapped = false;
    for (const auto& [from, to] : map) {
      if (utf8.substr(i, from.size()) == from) {
        out += to;
        i += from.size();
        mapped = true;
        break;
      }
    }
    if (!mapped) out += utf8[i++];
  }
  return out;
}

// An expected screen row: 80 blanks with texts placed at their columns.
class Row {
 public:
  Row() : text_(80, ' ') {}
  Row& at(int col, std::string_view utf8) {
    const std::string bytes = cp437(utf8);
    text_.replace(col - 1, bytes.size(), bytes);
    return *this;
  }
  // The frame's ║ at the given columns.
  Row& bars(std::initializer_list<int> cols) {
    for (int c : cols) at(c, "║");
    return *this;
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

inline std::string repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Every cell of the run of `len` cells from (row, col) has these colours.
inline void expectColours(const console::Screen& screen, int row, int col, int len, int fg,
                          int bg) {
  for (int c = col; c < col + len; ++c) {
    EXPECT_EQ(screen.at(row, c).fg, fg) << "row " << row << " col " << c;
    EXPECT_EQ(screen.at(row, c).bg, bg) << "row " << row << " col " << c;
  }
}

// Each day's typed text becomes its keys and Enter, after a pause so that the
// field of that day is already waiting when the keys arrive.
inline void typeWeek(console::MemoryConsole& console,
                     std::initializer_list<std::string_view> days) {
  for (std::string_view day : days) {
    console.pause();
    console.type(day);
    console.type("\r");
  }
}

// Runs the program on the scripted keys. True when the program ended by
// itself, false when it asked for a key past the end of the script.
inline bool runProgram(console::MemoryConsole& console, const Variant& variant) {
  try {
    shell::runPasses(console, variant);
    return true;
  } catch (const console::ScriptExhausted&) {
    return false;
  }
}
