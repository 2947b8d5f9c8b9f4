#pragma once

#include <cstdint>
#include <optional>

namespace console {

// The Unicode character that a code page 437 byte shows. Codes 1..31 and 127
// are their glyphs (☺, ♥, →, ⌂ ...), not control characters; code 0 shows as
// a blank.
char32_t cp437ToUnicode(std::uint8_t code);

// The code page 437 byte of a character typed on a Unicode keyboard, for the
// characters of codes 128..255; nothing for every other character.
std::optional<std::uint8_t> unicodeToCp437(char32_t ch);

// How a byte is drawn where the terminal's character set cannot show it: the
// letter of the terminal's line-drawing set (the VT100 alternate character
// set: 'l' upper left corner, 'q' horizontal line, '0' block, ...), or 0 when
// there is none, and a plain ASCII character for terminals without line
// drawing. Printable ASCII stands for itself.
struct PlainGlyph {
  char lineDrawing = 0;
  char ascii = ' ';
};
PlainGlyph cp437ToPlain(std::uint8_t code);

}  // namespace console
