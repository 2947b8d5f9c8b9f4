/*
 * Measures one UTF-8 character at a place in a text, tells whether it is a control that must not
 * be shown raw, and spells its code point in hex. utf8Length comes first: the other functions take
 * its length, or a sequence cut to it, as given and check neither bounds nor validity again. No
 * state is kept between calls.
 */
#include "batch/text/utf8.h"

namespace batch {

// The index must lie inside the text, as its byte is read before any check. The lead byte alone
// settles the length and how far the second byte's range is narrowed.
std::size_t utf8Length(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t length = 0;
  unsigned lowest = 0x80, highest = 0xBF;  // the range of the second byte
  if (lead < 0x80) return 1;
  // C0 and C1 are no leads: they could only start overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) lowest = 0xA0;   // no overlong form
    if (lead == 0xED) highest = 0x9F;  // no surrogate
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) lowest = 0x90;   // no overlong form
    if (lead == 0xF4) highest = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  // Refuses a sequence cut off by the end of the text, so the loop below cannot read past it.
  if (text.size() - i < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    // For E0 80 80 the lowest second byte is A0, so the 80 gives 0.
    if (next < (k == 1 ? lowest : 0x80u) || next > (k == 1 ? highest : 0xBFu)) return 0;
  }
  return length;
}

bool isControlCharacter(std::string_view text, std::size_t i, std::size_t length) {
  const auto lead = static_cast<unsigned char>(text[i]);
  if (length == 1) return lead < 0x20 || lead == 0x7F;
  if (length == 2) return lead == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
  return isFormatControl(text, i, length);
}

bool isFormatControl(std::string_view text, std::size_t i, std::size_t length) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  switch (length) {
    case 2:  // U+061C, the Arabic letter mark
      return byte(0) == 0xD8 && byte(1) == 0x9C;
    case 3: {
      // E2 80 AE gives 2 << 12 | 0 << 6 | 0x2E, which is U+202E.
      const unsigned point = (byte(0) & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 | (byte(2) & 0x3Fu);
      return point == 0x200B || point == 0x200E || point == 0x200F ||
             (point >= 0x2028 && point <= 0x202E) || (point >= 0x2060 && point <= 0x2064) ||
             (point >= 0x2066 && point <= 0x206F) || point == 0xFEFF ||
             (point >= 0xFFF9 && point <= 0xFFFB);
    }
    case 4:  // the tags, U+E0000..U+E007F
      // A third byte of 80 covers U+E0000 to U+E003F, and 81 the rest up to U+E007F.
      return byte(0) == 0xF3 && byte(1) == 0xA0 && byte(2) >= 0x80 && byte(2) <= 0x81;
    default:
      return false;
  }
}

std::string codePointName(std::string_view sequence) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(sequence[k]); };
  unsigned point = 0;
  switch (sequence.size()) {
    case 1:
      point = byte(0);
      break;
    case 2:
      point = (byte(0) & 0x1Fu) << 6 | (byte(1) & 0x3Fu);
      break;
    case 3:
      point = (byte(0) & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 | (byte(2) & 0x3Fu);
      break;
    default:
      point = (byte(0) & 0x07u) << 18 | (byte(1) & 0x3Fu) << 12 | (byte(2) & 0x3Fu) << 6 |
              (byte(3) & 0x3Fu);
      break;
  }
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string digits;
  // Takes hex digits from the low end and pads with zeros to four: a tab gives U+0009, a tag keeps
  // its five digits.
  for (; point > 0 || digits.size() < 4; point >>= 4)
    digits.insert(digits.begin(), kHex[point & 15]);
  return "U+" + digits;
}

}  // namespace batch
