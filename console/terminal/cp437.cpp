/*
 * Translates single code page 437 bytes for a terminal: to the Unicode character to show, back
 * from a Unicode character for the upper half, and to a line-drawing letter with an ASCII
 * substitute. Codes from 0x80 up index their tables by code - 0x80, codes below 0x20 index theirs
 * directly, and the printable ASCII range between needs no table. Box-drawing bytes take a detour:
 * the byte becomes a set of arms, and the arms pick the letter. Nothing here changes after
 * start-up, so the calls depend on no order.
 */
#include "console/terminal/cp437.h"

#include <array>

namespace console {
namespace {

// Indexed by the code itself, 0..31. Entry 0 is a space, so a zero byte draws as a blank cell.
constexpr std::array<char16_t, 32> kLow = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// Indexed by code - 0x80, sixteen codes to each marked group. unicodeToCp437 searches the same
// table backwards, so a changed entry alters both directions.
constexpr std::array<char16_t, 128> kHigh = {
    // 0x80
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5,
    // 0x90
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192,
    // 0xA0
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD,
    0x00BC, 0x00A1, 0x00AB, 0x00BB,
    // 0xB0
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510,
    // 0xC0
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567,
    // 0xD0
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588,
    0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229,
    // 0xF0
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0};

// Plain ASCII for codes 0..31 and 128..255 (box drawing is handled apart).
constexpr char kLowAscii[] = " oo*****#o#mfdd*><|!PS_|^v><L-^v";
// One row of sixteen for each high digit 8..F. Box-drawing codes take their ASCII here too: 0xC4
// is row C, place 4, which is '-'.
constexpr char kHighAscii[] =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBGpSsutFTOd8fen"
    "=+><()/~o..vn2* ";
// Both sizes include the closing NUL: 32 + 1 and 128 + 1. A character lost or added in a row would
// shift every later entry, and this stops the build instead.
static_assert(sizeof(kLowAscii) == 33 && sizeof(kHighAscii) == 129);

// The arms of a box-drawing character: up, down, left, right.
enum Arm : unsigned { kUp = 1, kDown = 2, kLeft = 4, kRight = 8 };

// The result is a mask of Arm bits, or 0 for a code that is no box-drawing character. Single and
// double lines share a mask, since the line-drawing letters do not tell them apart: 0xB3 and 0xBA
// both give kUp | kDown.
unsigned boxArms(std::uint8_t code) {
  // Codes 0xB3..0xDA in order.
  static constexpr unsigned char kArms[] = {
      kUp | kDown,                   // B3 │
      kUp | kDown | kLeft,           // B4 ┤
      kUp | kDown | kLeft,           // B5 ╡
      kUp | kDown | kLeft,           // B6 ╢
      kDown | kLeft,                 // B7 ╖
      kDown | kLeft,                 // B8 ╕
      kUp | kDown | kLeft,           // B9 ╣
      kUp | kDown,                   // BA ║
      kDown | kLeft,                 // BB ╗
      kUp | kLeft,                   // BC ╝
      kUp | kLeft,                   // BD ╜
      kUp | kLeft,                   // BE ╛
      kDown | kLeft,                 // BF ┐
      kUp | kRight,                  // C0 └
      kUp | kLeft | kRight,          // C1 ┴
      kDown | kLeft | kRight,        // C2 ┬
      kUp | kDown | kRight,          // C3 ├
      kLeft | kRight,                // C4 ─
      kUp | kDown | kLeft | kRight,  // C5 ┼
      kUp | kDown | kRight,          // C6 ╞
      kUp | kDown | kRight,          // C7 ╟
      kUp | kRight,                  // C8 ╚
      kDown | kRight,                // C9 ╔
      kUp | kLeft | kRight,          // CA ╩
      kDown | kLeft | kRight,        // CB ╦
      kUp | kDown | kRight,          // CC ╠
      kLeft | kRight,                // CD ═
      kUp | kDown | kLeft | kRight,  // CE ╬
      kUp | kLeft | kRight,          // CF ╧
      kUp | kLeft | kRight,          // D0 ╨
      kDown | kLeft | kRight,        // D1 ╤
      kDown | kLeft | kRight,        // D2 ╥
      kUp | kRight,                  // D3 ╙
      kUp | kRight,                  // D4 ╘
      kDown | kRight,                // D5 ╒
      kDown | kRight,                // D6 ╓
      kUp | kDown | kLeft | kRight,  // D7 ╫
      kUp | kDown | kLeft | kRight,  // D8 ╪
      kUp | kLeft,                   // D9 ┘
      kDown | kRight,                // DA ┌
  };
  // Keeps the index within the 40 entries: 0xDA - 0xB3 is 39, the last one.
  if (code < 0xB3 || code > 0xDA) return 0;
  return kArms[code - 0xB3];
}

// Expects a mask from boxArms that is not 0. The one mask of that table without a case of its own
// is all four arms, which the default turns into the crossing 'n'; a 0 would end there as well.
char lineDrawingOfArms(unsigned arms) {
  switch (arms) {
    case kUp | kDown:
      return 'x';
    case kLeft | kRight:
      return 'q';
    case kDown | kRight:
      return 'l';
    case kDown | kLeft:
      return 'k';
    case kUp | kRight:
      return 'm';
    case kUp | kLeft:
      return 'j';
    case kUp | kDown | kRight:
      return 't';
    case kUp | kDown | kLeft:
      return 'u';
    case kUp | kLeft | kRight:
      return 'v';
    case kDown | kLeft | kRight:
      return 'w';
    default:
      return 'n';
  }
}

// Covers the symbols outside the box-drawing range. A result of 0 means that the line-drawing set
// has no letter, which leaves the caller the ASCII character.
char otherLineDrawing(std::uint8_t code) {
  switch (code) {
    case 0xB0:
    case 0xB1:
    case 0xB2:
      return 'a';  // shades
    case 0xDB:
    case 0xDC:
    case 0xDD:
    case 0xDE:
    case 0xDF:
      return '0';  // blocks
    case 0xFE:
    case 0x07:
    case 0xF9:
    case 0xFA:
      return '~';  // ■ • ∙ ·
    case 0xF8:
      return 'f';  // °
    case 0xF1:
      return 'g';  // ±
    case 0xF3:
      return 'y';  // ≤
    case 0xF2:
      return 'z';  // ≥
    case 0xE3:
      return '{';  // π
    case 0x9C:
      return '}';  // £
    case 0x04:
      return '`';  // ♦
    case 0x18:
      return '-';  // ↑
    case 0x19:
      return '.';  // ↓
    case 0x1A:
      return '+';  // →
    case 0x1B:
      return ',';  // ←
    default:
      return 0;
  }
}

}  // namespace

// 0x7F is tested before the ASCII range, which would otherwise return it as the DEL control
// character. From 0x80 up the table decides: 0xB3 reads entry 0x33, which is 0x2502.
char32_t cp437ToUnicode(std::uint8_t code) {
  if (code < 0x20) return kLow[code];
  if (code == 0x7F) return 0x2302;  // ⌂
  if (code < 0x80) return code;
  return kHigh[code - 0x80];
}

// Gives the position in kHigh plus 0x80: 0x00E9 is entry 2, so it becomes 0x82. The glyphs of
// codes 1..31 and 127 are not searched, so a typed heart gives nothing rather than a control code.
std::optional<std::uint8_t> unicodeToCp437(char32_t ch) {
  if (ch < 0x80) return std::nullopt;
  for (std::size_t i = 0; i < kHigh.size(); ++i) {
    if (kHigh[i] == ch) return static_cast<std::uint8_t>(0x80 + i);
  }
  return std::nullopt;
}

// Tries printable ASCII, then 0x7F, then box drawing, then the remaining symbols. For 0xC9 the
// arms are down and right, so the result is 'l' with '+' as its ASCII.
PlainGlyph cp437ToPlain(std::uint8_t code) {
  if (code >= 0x20 && code < 0x7F) return {0, static_cast<char>(code)};
  if (code == 0x7F) return {0, '^'};
  // Arms are nonzero only for 0xB3..0xDA, so the subtraction below stays inside kHighAscii.
  if (const unsigned arms = boxArms(code)) {
    return {lineDrawingOfArms(arms), kHighAscii[code - 0x80]};
  }
  // Codes 0x20..0x7F have returned by now; what is left is below 0x20 or at least 0x80, and each
  // half has its own table.
  const char ascii = code < 0x20 ? kLowAscii[code] : kHighAscii[code - 0x80];
  return {otherLineDrawing(code), ascii};
}

}  // namespace console
