#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "console/screen.h"

struct Variant;

namespace fuzz {

// Inputs longer than this are cut, so that every run is bounded.
inline constexpr std::size_t kMaxInput = 4096;

// How a run of the program ended.
enum class Ending { Returned, ScriptExhausted, Break };

struct RunReport {
  std::string violation;  // the first broken rule; empty when all held
  Ending ending = Ending::ScriptExhausted;
  int passesFinished = 0;  // passes that reached the run-again menu
  int pagesPrinted = 0;    // reports printed to their end
  int printerFaults = 0;   // printer failures shown to the user
};

// Turns the bytes into a key script and runs the whole program on it over the
// in-memory console, checking at every key read that the entry screen's frame
// and title stand and the rows below are blank, at every showing of the menu
// that the week in the fields agrees with the weekly total or the overflow
// message, that every report is whole, agrees with the fields and repeats
// itself within a pass, and at the end that the menu bar is cleared. The
// first byte chooses the program: odd for five-day weeks, even (or
// none) for four-day weeks. Each further byte is one script item:
//   '.'            a pause (no key waiting)
//   '\r', '\n'     Enter
//   0x00 c         the extended key with code c
//   0x01 c         the ordinary key c, whatever its value
//   0x02           Ctrl-Break
//   0x03 n         the printer fails the line n % 64 from now, n / 64 + 1 times
//   0x04, 0x05     the printer goes off line, comes back on line
//   0x06 h l       a day typed whole: a pause, the digits of (h*256+l) % 10000, Enter
//   any other      the ordinary key with that value ('\b' is Backspace)
RunReport runKeys(std::span<const std::uint8_t> bytes);

// The first rule of the entry screen's lasting parts that the screen breaks:
// the title bar of the variant in black on magenta, every frame cell in bright
// white on black, and rows `firstBlankRow` to 25 blank on black. Empty when
// all hold.
std::string screenViolation(const console::Screen& screen, const Variant& variant,
                            int firstBlankRow);

}  // namespace fuzz
