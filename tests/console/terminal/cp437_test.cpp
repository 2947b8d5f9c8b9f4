/*
 * Checks the conversions between code page 437 bytes, Unicode characters and the plain glyphs for
 * terminals without them. Hand-picked tables pin exact results, while sweeps over the code range
 * check what must hold for every code: distinct, printable, reversible. The conversions keep no
 * state between calls here, so the tests can run in any order.
 */
#include "console/terminal/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using console::cp437ToPlain;
using console::cp437ToUnicode;
using console::unicodeToCp437;

TEST(Cp437Test, TheCharactersOfTheScreensHaveTheirUnicodeForms) {
  // Code 0x00 shows as a blank, as 0x20 does, while 0xFF becomes U+00A0 and so stays distinct from
  // both.
  const std::pair<std::uint8_t, char32_t> cases[] = {
      {0xC9, U'╔'}, {0xBB, U'╗'}, {0xC8, U'╚'},      {0xBC, U'╝'}, {0xCD, U'═'}, {0xBA, U'║'},
      {0xCB, U'╦'}, {0xCA, U'╩'}, {0xCC, U'╠'},      {0xB9, U'╣'}, {0xCE, U'╬'}, {0xFE, U'■'},
      {0xDB, U'█'}, {0xB3, U'│'}, {0xDA, U'┌'},      {0xB0, U'░'}, {0x82, U'é'}, {0xE1, U'ß'},
      {0x9C, U'£'}, {0xF8, U'°'}, {0xFF, U'\u00A0'}, {0x01, U'☺'}, {0x1A, U'→'}, {0x7F, U'⌂'},
      {'A', U'A'},  {' ', U' '},  {0x00, U' '}};
  for (const auto& [code, ch] : cases) {
    EXPECT_EQ(cp437ToUnicode(code), ch) << int(code);
  }
}

// Every code shows as a distinct printable character, so no byte reaches the
// terminal as a control character and no two cells look alike by accident.
TEST(Cp437Test, AllCodesMapToDistinctPrintableCharacters) {
  std::set<char32_t> seen;
  // Starts at 1 because code 0 shares the blank with 0x20 and would fail the insert below.
  for (int code = 1; code < 256; ++code) {
    const char32_t ch = cp437ToUnicode(static_cast<std::uint8_t>(code));
    EXPECT_GE(ch, 0x20u) << code;
    // Bars DEL and the control characters 0x80 to 0x9F; 0xA0, the form of 0xFF, just passes.
    EXPECT_FALSE(ch >= 0x7F && ch < 0xA0) << code;
    EXPECT_TRUE(seen.insert(ch).second) << code;
  }
}

TEST(Cp437Test, TypedCharactersOfTheUpperHalfComeBack) {
  for (int code = 0x80; code < 256; ++code) {
    const auto back = unicodeToCp437(cp437ToUnicode(static_cast<std::uint8_t>(code)));
    // Has to stop the test here, since the next line dereferences the result.
    ASSERT_TRUE(back) << code;
    EXPECT_EQ(*back, code);
  }
  EXPECT_FALSE(unicodeToCp437(U'€'));
  // An ASCII letter gives nothing either, so callers must deal with ASCII themselves.
  EXPECT_FALSE(unicodeToCp437(U'a'));
}

TEST(Cp437Test, PlainFormsUseLineDrawingWhereTheyCan) {
  struct Case {
    std::uint8_t code;
    char lineDrawing;
    char ascii;
  };
  // A lineDrawing of 0 means there is no such form and only the ASCII one applies. Double and
  // single lines share a letter: 0xCD and 0xC4 both give 'q', and only '=' against '-' tells them
  // apart.
  const Case cases[] = {{0xC9, 'l', '+'}, {0xBB, 'k', '+'}, {0xC8, 'm', '+'}, {0xBC, 'j', '+'},
                        {0xCD, 'q', '='}, {0xBA, 'x', '|'}, {0xC4, 'q', '-'}, {0xB3, 'x', '|'},
                        {0xCB, 'w', '+'}, {0xCA, 'v', '+'}, {0xCC, 't', '+'}, {0xB9, 'u', '+'},
                        {0xCE, 'n', '+'}, {0xDB, '0', '#'}, {0xFE, '~', '*'}, {0x82, 0, 'e'},
                        {'x', 0, 'x'},    {0x00, 0, ' '},   {0x0D, 0, 'd'},   {0xFF, 0, ' '}};
  for (const Case& c : cases) {
    const console::PlainGlyph glyph = cp437ToPlain(c.code);
    EXPECT_EQ(glyph.lineDrawing, c.lineDrawing) << int(c.code);
    EXPECT_EQ(glyph.ascii, c.ascii) << int(c.code);
  }
}

TEST(Cp437Test, PlainFormsArePrintableAscii) {
  for (int code = 0; code < 256; ++code) {
    const char ascii = cp437ToPlain(static_cast<std::uint8_t>(code)).ascii;
    EXPECT_TRUE(ascii >= 0x20 && ascii < 0x7F) << code;
  }
}

}  // namespace
