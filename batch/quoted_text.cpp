#include "batch/quoted_text.h"

namespace {

// The length of the valid UTF-8 sequence at the start of `rest` (1 to 4
// bytes), or 0 when it does not start with one. Overlong forms, surrogates
// and code points beyond U+10FFFF are not valid.
std::size_t sequenceLength(std::string_view rest) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(rest[i]); };
  const unsigned char b0 = byte(0);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xbf;  // the range of the second byte
  if (b0 >= 0xc2 && b0 <= 0xdf) {
    length = 2;
  } else if (b0 >= 0xe0 && b0 <= 0xef) {
    length = 3;
    if (b0 == 0xe0) low = 0xa0;
    if (b0 == 0xed) high = 0x9f;
  } else if (b0 >= 0xf0 && b0 <= 0xf4) {
    length = 4;
    if (b0 == 0xf0) low = 0x90;
    if (b0 == 0xf4) high = 0x8f;
  } else {
    return 0;
  }
  if (rest.size() < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xbf) return 0;
  }
  return length;
}

// Whether a two-byte sequence is a C1 control character (U+0080..U+009F).
bool c1Control(std::string_view sequence) {
  return sequence.size() == 2 && static_cast<unsigned char>(sequence[0]) == 0xc2 &&
         static_cast<unsigned char>(sequence[1]) < 0xa0;
}

void appendEscaped(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

}  // namespace

std::string visibleText(std::string_view text, std::size_t shown) {
  std::string out;
  std::size_t characters = 0, i = 0;
  while (i < text.size() && characters < shown) {
    const auto byte = static_cast<unsigned char>(text[i]);
    ++characters;
    if (byte == '\\') {
      out += "\\\\";
      ++i;
    } else if (byte >= 0x20 && byte < 0x7f) {
      out += static_cast<char>(byte);
      ++i;
    } else if (const std::size_t length = byte >= 0x80 ? sequenceLength(text.substr(i)) : 0;
               length > 0 && !c1Control(text.substr(i, length))) {
      out.append(text.substr(i, length));
      i += length;
    } else {
      appendEscaped(out, byte);
      ++i;
    }
  }
  if (i < text.size()) out += "\u2026";
  return out;
}

std::string quotedText(std::string_view text, std::size_t shown) {
  std::string out(1, '"');
  out += visibleText(text, shown);
  out += '"';
  return out;
}
