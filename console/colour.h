#pragma once

#include <cstdint>

namespace console {

// The 16 colours of the text console, by their numbers. A background keeps
// only its low three bits: LightMagenta shows as Magenta, LightRed as Red.
enum class Colour : std::uint8_t {
  Black = 0,
  Blue = 1,
  Green = 2,
  Cyan = 3,
  Red = 4,
  Magenta = 5,
  Brown = 6,
  LightGrey = 7,
  DarkGrey = 8,
  LightBlue = 9,
  LightGreen = 10,
  LightCyan = 11,
  LightRed = 12,
  LightMagenta = 13,
  Yellow = 14,
  BrightWhite = 15,
};

constexpr std::uint8_t colourNumber(Colour colour) {
  return static_cast<std::uint8_t>(colour);
}

}  // namespace console
