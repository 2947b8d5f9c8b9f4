/*
 * Checks how raw terminal input becomes PC-style keys, either characters or extended codes. Bytes
 * go in through feed, finished keys come out of next, and expire settles whatever is still held
 * when no more input follows. Most cases run that whole path through decodeAll and compare the
 * keys as text; the test of split sequences drives the decoder step by step, because there the
 * moment a key appears matters. Input that has no key of its own must still come out as one
 * kOtherExtended, so that its bytes are not taken for typed characters.
 */
#include "console/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using console::charKey;
using console::extendedKey;
using console::Key;
using console::KeyDecoder;
using console::kOtherExtended;

// Takes keys until next returns nothing, which also happens while an unfinished sequence is held.
// Without a prior expire, such a sequence would be missing from the result.
std::vector<Key> decode(KeyDecoder& decoder) {
  std::vector<Key> keys;
  while (const auto key = decoder.next()) keys.push_back(*key);
  return keys;
}

// Feeds the bytes, then lets the held bytes expire, as when nothing more
// arrives within the Escape delay.
std::vector<Key> decodeAll(std::string_view bytes, bool utf8 = true, std::string backspace = {}) {
  // A new decoder for each call keeps bytes held in one case from reaching the next.
  KeyDecoder decoder(utf8, std::move(backspace));
  decoder.feed(bytes);
  decoder.expire();
  return decode(decoder);
}

// Writes keys as numbers, so that control characters can be read in a failure message and the two
// kinds stay apart: Escape followed by Up gives "[27][0,72]".
std::string show(const std::vector<Key>& keys) {
  std::string out;
  for (const Key& k : keys) {
    out += k.extended() ? "[0," : "[";
    out += std::to_string(k.extended() ? k.code : k.ch);
    out += "]";
  }
  return out;
}

// The bytes are a std::string rather than a C string because the Ctrl-@ case holds a NUL, at which
// a C string would end.
struct Case {
  const char* name;
  std::string bytes;
  std::vector<Key> keys;
};

TEST(KeyDecoderTest, TurnsTerminalBytesIntoKeys) {
  // Some literals are split because a hex escape takes in all hex digits after it: "\x07" directly
  // followed by "1" would be read as one escape. The overlong case E0 83 87 carries the bits of
  // U+00C7, a letter that code page 437 has, so a decoder that skipped the length check would
  // return a character there instead of kOtherExtended.
  const Case cases[] = {
      {"digits", "09", {charKey('0'), charKey('9')}},
      {"Enter as CR", "\r", {charKey(13)}},
      {"Enter as LF", "\n", {charKey(13)}},
      {"Enter on the keypad", "\x1bOM", {charKey(13)}},
      {"Backspace as DEL", "\x7f", {charKey(8)}},
      {"Backspace as Ctrl-H", "\b", {charKey(8)}},
      {"lone Escape", "\x1b", {charKey(27)}},
      {"two Escapes", "\x1b\x1b", {charKey(27), charKey(27)}},
      {"Escape then an arrow", "\x1b\x1b[A", {charKey(27), extendedKey(72)}},
      {"arrows",
       "\x1b[A\x1b[B\x1b[C\x1b[D",
       {extendedKey(72), extendedKey(80), extendedKey(77), extendedKey(75)}},
      {"arrows in application mode", "\x1bOA\x1bOD", {extendedKey(72), extendedKey(75)}},
      {"Ctrl-Right keeps the code", "\x1b[1;5C", {extendedKey(77)}},
      {"Home End",
       "\x1b[H\x1b[F\x1b[1~\x1b[4~",
       {extendedKey(71), extendedKey(79), extendedKey(71), extendedKey(79)}},
      {"Ins Del PgUp PgDn",
       "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
       {extendedKey(82), extendedKey(83), extendedKey(73), extendedKey(81)}},
      {"F1 F4 as SS3", "\x1bOP\x1bOS", {extendedKey(59), extendedKey(62)}},
      {"F5 F10 F12",
       "\x1b[15~\x1b[21~\x1b[24~",
       {extendedKey(63), extendedKey(68), extendedKey(134)}},
      {"Shift-F3 keeps the code", "\x1b[13;2~", {extendedKey(61)}},
      {"Linux console F2", "\x1b[[B", {extendedKey(60)}},
      {"Shift-Tab", "\x1b[Z", {extendedKey(15)}},
      {"unknown sequence is one key", "\x1b[200~", {extendedKey(kOtherExtended)}},
      {"meta key is one key", "\x1bx5", {extendedKey(kOtherExtended), charKey('5')}},
      {"terminal report ends with BEL",
       "\x1b]11;rgb:0/0/0\x07"
       "1",
       {extendedKey(kOtherExtended), charKey('1')}},
      {"terminal report ends with ST",
       "\x1bP1$r0m\x1b\\2",
       {extendedKey(kOtherExtended), charKey('2')}},
      {"sequence cut short by a control byte",
       "\x1b[1;\r",
       {extendedKey(kOtherExtended), charKey(13)}},
      {"sequence cut short at the end", "\x1b[1;5", {extendedKey(kOtherExtended)}},
      {"Ctrl-@ as on the PC", std::string(1, '\0'), {extendedKey(3)}},
      {"Tab and Ctrl-L stay characters", "\t\x0c", {charKey(9), charKey(12)}},
      {"UTF-8 letter in code page 437", "\xc3\xa9", {charKey(0x82)}},
      {"UTF-8 box character", "\xe2\x95\x94", {charKey(0xC9)}},
      {"UTF-8 without a code page 437 form", "\xe2\x82\xac", {extendedKey(kOtherExtended)}},
      {"overlong UTF-8", "\xe0\x83\x87", {extendedKey(kOtherExtended)}},
      {"UTF-8 cut by an ASCII byte",
       "\xc3"
       "7",
       {extendedKey(kOtherExtended), charKey('7')}},
      {"stray continuation byte", "\x80", {extendedKey(kOtherExtended)}},
      {"meta with a UTF-8 letter is one key",
       "\x1b\xc3\xa9"
       "7",
       {extendedKey(kOtherExtended), charKey('7')}},
      {"meta with a three-byte UTF-8 character", "\x1b\xe2\x95\x94", {extendedKey(kOtherExtended)}},
      {"meta with a four-byte UTF-8 character",
       "\x1b\xf0\x9f\x98\x80",
       {extendedKey(kOtherExtended)}},
      {"meta with UTF-8 cut by an ASCII byte",
       "\x1b\xc3"
       "7",
       {extendedKey(kOtherExtended), charKey('7')}},
      {"meta with UTF-8 cut by an arrow",
       "\x1b\xe2\x95\x1b[A",
       {extendedKey(kOtherExtended), extendedKey(72)}},
      {"meta with UTF-8 cut short at the end", "\x1b\xe2\x95", {extendedKey(kOtherExtended)}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(show(decodeAll(c.bytes)), show(c.keys)) << c.name;
  }
}

TEST(KeyDecoderTest, HighBytesOfOtherCharacterSetsAreOneOtherKeyEach) {
  // With the UTF-8 flag off, bytes are not joined: C3 A9, one letter in UTF-8, counts as two bytes
  // below, the first going with the Escape and the second becoming a key of its own.
  EXPECT_EQ(show(decodeAll("\xe9\xe9", false)),
            show({extendedKey(kOtherExtended), extendedKey(kOtherExtended)}));
  // With the meta key: one key for the Escape and the byte, then the next.
  EXPECT_EQ(show(decodeAll("\x1b\xc3\xa9", false)),
            show({extendedKey(kOtherExtended), extendedKey(kOtherExtended)}));
}

TEST(KeyDecoderTest, TheTerminalsOwnBackspaceSequenceIsBackspace) {
  // Delete differs from the configured sequence only in its digit and must keep its code 83, so
  // the whole sequence has to match before it counts as Backspace.
  EXPECT_EQ(show(decodeAll("\x1b[3~\x1b[9~", true, "\x1b[9~")),
            show({extendedKey(83), charKey(8)}));
}

// A sequence split across reads stays one key; an Escape waits until the
// caller tells that nothing more came.
TEST(KeyDecoderTest, HoldsAnUnfinishedSequenceUntilItEndsOrExpires) {
  KeyDecoder decoder;
  decoder.feed("\x1b");
  EXPECT_TRUE(decoder.holding());
  EXPECT_FALSE(decoder.next());
  decoder.feed("[");
  decoder.feed("2");
  EXPECT_FALSE(decoder.next());
  decoder.feed("~");
  // The final "~" completes the sequence without expire. Holding refers to unfinished bytes only:
  // it is already false here although the key has yet to be fetched.
  EXPECT_FALSE(decoder.holding());
  EXPECT_EQ(decoder.next(), extendedKey(82));

  // The same decoder goes on after a finished key; this time nothing follows the Escape, and only
  // expire turns it into key 27.
  decoder.feed("\x1b");
  EXPECT_FALSE(decoder.next());
  decoder.expire();
  EXPECT_EQ(decoder.next(), charKey(27));
  EXPECT_FALSE(decoder.holding());
}

TEST(KeyDecoderTest, OverlongSequencesAreStillOneKey) {
  // The sequence ends in A like an arrow, but with a thousand digits before it the result is
  // kOtherExtended, not Up. The 7 behind it shows that the decoder finds the true end and lets
  // none of the digits through as typed keys.
  const std::string params(1000, '1');
  EXPECT_EQ(show(decodeAll("\x1b[" + params + "A7")),
            show({extendedKey(kOtherExtended), charKey('7')}));
  // The same rule for a report, which runs on to its BEL however long the text before it is.
  const std::string report = "\x1b]" + std::string(2000, 'x') +
                             "\x07"
                             "7";
  EXPECT_EQ(show(decodeAll(report)), show({extendedKey(kOtherExtended), charKey('7')}));
}

}  // namespace
