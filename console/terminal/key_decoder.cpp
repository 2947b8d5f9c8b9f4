/*
 * Splits a terminal's byte stream into keys with a small state machine whose state is the bytes
 * held so far. Each fed byte either makes a key at once, starts a held sequence or extends one;
 * the first two held bytes tell which kind it is and so what ends it. A finished sequence becomes
 * one key and the held bytes are cleared. Keys wait in a queue until next takes them, and a caller
 * that sees a pause in the input calls expire, without which a lone Escape would stay held.
 */
#include "console/terminal/key_decoder.h"

#include <cstddef>

#include "console/terminal/cp437.h"

namespace console {
namespace {

constexpr char kEsc = '\x1b';
// The bytes of a control sequence kept (a longer one is still one key), and
// the longest terminal string taken as one key.
constexpr std::size_t kMaxSequence = 32;
// Limits what an unterminated string can make held_ grow to.
constexpr std::size_t kMaxString = 512;

// Serves both forms of these keys, so ESC O A and ESC [ A are both 72.
std::uint8_t letterCode(char final) {
  switch (final) {
    case 'A':
      return 72;  // Up
    case 'B':
      return 80;  // Down
    case 'C':
      return 77;  // Right
    case 'D':
      return 75;  // Left
    case 'E':
      return 76;  // keypad 5
    case 'H':
      return 71;  // Home
    case 'F':
      return 79;  // End
    case 'P':
      return 59;  // F1
    case 'Q':
      return 60;  // F2
    case 'R':
      return 61;  // F3
    case 'S':
      return 62;  // F4
    case 'Z':
      return 15;  // Shift-Tab
    default:
      return kOtherExtended;
  }
}

// The numbers have gaps at 16 and 22, which fall to the default. Some keys have two numbers: 1 and
// 7 are both Home.
std::uint8_t tildeCode(int number) {
  switch (number) {
    case 1:
    case 7:
      return 71;  // Home
    case 2:
      return 82;  // Ins
    case 3:
      return 83;  // Del
    case 4:
    case 8:
      return 79;  // End
    case 5:
      return 73;  // PgUp
    case 6:
      return 81;  // PgDn
    case 11:
      return 59;  // F1..F5
    case 12:
      return 60;
    case 13:
      return 61;
    case 14:
      return 62;
    case 15:
      return 63;
    case 17:
      return 64;  // F6..F10
    case 18:
      return 65;
    case 19:
      return 66;
    case 20:
      return 67;
    case 21:
      return 68;
    case 23:
      return 133;  // F11
    case 24:
      return 134;  // F12
    default:
      return kOtherExtended;
  }
}

// These open the OSC, DCS, APC, PM and SOS strings. The same bytes come from Alt with that
// character, so such a key stays held until expire ends it or a string terminator arrives.
bool isStringIntroducer(char c) {
  return c == ']' || c == 'P' || c == '_' || c == '^' || c == 'X';
}

// The length of the UTF-8 sequence that a lead byte starts, 0 if none.
std::size_t utf8LengthOf(std::uint8_t lead) {
  // 0xC0 and 0xC1 could only start an overlong form of ASCII, and leads above 0xF4 would pass
  // U+10FFFF, so neither starts a character.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool isContinuation(std::uint8_t byte) {
  return (byte & 0xC0) == 0x80;
}

}  // namespace

std::uint8_t extendedCode(std::string_view seq) {
  if (seq.size() < 3 || seq[0] != kEsc) return kOtherExtended;
  const char final = seq.back();
  if (seq[1] == 'O' && seq.size() == 3) return letterCode(final);
  if (seq[1] != '[') return kOtherExtended;
  if (seq.size() == 4 && seq[2] == '[') {  // the Linux console's F1..F5
    return final >= 'A' && final <= 'E' ? static_cast<std::uint8_t>(59 + (final - 'A'))
                                        : kOtherExtended;
  }
  // What stands between ESC [ and the final byte; the size test above keeps the length from going
  // below zero. For ESC [ 1 ; 5 A it is "1;5", which is checked but not used, so Ctrl-Up is 72
  // like Up.
  const std::string_view params = seq.substr(2, seq.size() - 3);
  if (final != '~') {
    for (char c : params) {
      if (!(c >= '0' && c <= '9') && c != ';') return kOtherExtended;
    }
    return letterCode(final);
  }
  int number = 0;
  std::size_t i = 0;
  // The bound on number keeps a long run of digits from overflowing: it stops at 9999 at the
  // latest, and a further digit then fails the test for ';' below. ESC [ 3 ; 5 ~ stops at the ';'
  // with 3, which is Del.
  for (; i < params.size() && params[i] >= '0' && params[i] <= '9' && number < 1000; ++i) {
    number = number * 10 + (params[i] - '0');
  }
  if (i == 0 || (i < params.size() && params[i] != ';')) return kOtherExtended;
  return tildeCode(number);
}

KeyDecoder::KeyDecoder(bool utf8, std::string backspace)
    : utf8_(utf8), backspace_(std::move(backspace)) {}

void KeyDecoder::feed(std::string_view bytes) {
  for (char c : bytes) feedByte(static_cast<std::uint8_t>(c));
}

std::optional<Key> KeyDecoder::next() {
  if (keys_.empty()) return std::nullopt;
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

// A lone ESC is the Escape key; a longer escape sequence or a partial UTF-8 character becomes one
// key, so its bytes never show up as separate keys.
void KeyDecoder::expire() {
  if (held_.empty()) return;
  if (held_ == std::string(1, kEsc)) {
    held_.clear();
    emit(charKey(kEscape));
  } else if (held_[0] == kEsc) {
    finishEscape();
  } else {
    held_.clear();
    emit(extendedKey(kOtherExtended));
  }
}

// Called only while nothing is held. It either emits one key or starts holding an ESC or a UTF-8
// lead byte.
void KeyDecoder::plainByte(std::uint8_t byte) {
  if (byte == '\r' || byte == '\n') {
    emit(charKey(kEnter));
  } else if (byte == 0x7F || byte == 0x08) {
    emit(charKey(kBackspace));
  } else if (byte == 0) {
    emit(extendedKey(3));  // Ctrl-@, as on the PC keyboard
  } else if (byte == kEscape) {
    held_.assign(1, kEsc);
  } else if (byte < 0x80) {
    emit(charKey(byte));
  } else if (const std::size_t length = utf8_ ? utf8LengthOf(byte) : 0) {
    held_.assign(1, static_cast<char>(byte));
    utf8Length_ = length;
  } else {
    emit(extendedKey(kOtherExtended));
  }
}

void KeyDecoder::feedByte(std::uint8_t byte) {
  if (held_.empty()) {
    plainByte(byte);
    return;
  }
  const char c = static_cast<char>(byte);

  if (held_[0] != kEsc) {  // a UTF-8 character
    // The broken character counts as one key and this byte is decoded afresh, so an Enter or ESC
    // that cut it short is not lost.
    if (!isContinuation(byte)) {
      held_.clear();
      emit(extendedKey(kOtherExtended));
      plainByte(byte);
      return;
    }
    held_ += c;
    if (held_.size() == utf8Length_) finishUtf8();
    return;
  }

  if (held_.size() == 1) {
    // held_ keeps its single ESC, which now stands for the second one.
    if (byte == kEscape) {  // Escape, then the start of something new
      emit(charKey(kEscape));
      return;
    }
    held_ += c;
    if (c == '[' || c == 'O' || isStringIntroducer(c)) return;
    if (const std::size_t length = utf8_ ? utf8LengthOf(byte) : 0) {
      // One more than the character's own length, because held_ also counts the ESC: ESC C3 A9 is
      // complete at 3.
      utf8Length_ = length + 1;  // a meta key with a UTF-8 character
      return;
    }
    finishEscape();  // a meta key: ESC and one character
    return;
  }

  const char kind = held_[1];
  if (static_cast<std::uint8_t>(kind) >= 0x80) {  // meta with a UTF-8 character
    if (!isContinuation(byte)) {
      finishEscape();
      feedByte(byte);
      return;
    }
    held_ += c;
    if (held_.size() == utf8Length_) finishEscape();
    return;
  }
  if (kind == '[') {
    // '[' is itself in the range of final bytes, so without this case ESC [ [ A would end one byte
    // early and leave a stray 'A'.
    if (held_.size() == 2 && c == '[') {
      held_ += c;
      return;
    }
    if (held_.size() == 3 && held_[2] == '[') {
      held_ += c;
      finishEscape();
      return;
    }
    if (byte >= 0x20 && byte <= 0x3F) {
      if (held_.size() < kMaxSequence) {
        held_ += c;
      } else {
        overlong_ = true;  // taken, not kept
      }
      return;
    }
    if (byte >= 0x40 && byte <= 0x7E) {
      held_ += c;
      finishEscape();
      return;
    }
    // A control or non-ASCII byte cannot belong to the sequence. finishEscape empties held_, so
    // feeding the byte again treats it as a new start.
    finishEscape();
    feedByte(byte);
    return;
  }
  if (kind == 'O') {
    if (byte >= 0x20 && byte <= 0x7E) {
      held_ += c;
      finishEscape();
      return;
    }
    finishEscape();
    feedByte(byte);
    return;
  }
  // A terminal string: ends with BEL or ESC backslash.
  if (held_.back() == kEsc) {
    if (c == '\\') {
      held_ += c;
      finishEscape();
      return;
    }
    // The ESC did not close the string but begins something new. The string ends without it, and
    // both bytes are fed again: a string cut off by ESC [ A gives its one key and then Up.
    held_.pop_back();
    finishEscape();
    feedByte(kEscape);
    feedByte(byte);
    return;
  }
  if (held_.size() >= kMaxString) {  // kept short; still one key
    overlong_ = true;
    // Keeps ESC and the introducer, by which the following bytes are still recognised as part of a
    // string.
    held_.resize(2);
  }
  held_ += c;
  if (byte == 0x07) finishEscape();
}

// Turns held_ into exactly one key. The overlong test comes first because held_ is then
// incomplete, and the terminal's backspace comes before extendedCode, which would make Del of a
// backspace key that sends ESC [ 3 ~.
void KeyDecoder::finishEscape() {
  if (overlong_) {
    overlong_ = false;
    emit(extendedKey(kOtherExtended));
  } else if (!backspace_.empty() && held_ == backspace_) {
    emit(charKey(kBackspace));
  } else if (held_ == "\x1bOM") {  // Enter on the keypad
    emit(charKey(kEnter));
  } else {
    emit(extendedKey(extendedCode(held_)));
  }
  held_.clear();
}

// Joins the payload bits of a complete character: C3 A9 gives 3 << 6 | 0x29, that is 0xE9, and so
// the key 0x82. A character outside codes 128..255 is still one key, kOtherExtended.
void KeyDecoder::finishUtf8() {
  const auto b = [this](std::size_t i) { return static_cast<std::uint8_t>(held_[i]); };
  char32_t ch = 0;
  switch (held_.size()) {
    case 2:
      ch = (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
      break;
    case 3:
      ch = (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
      break;
    default:
      ch = (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
  }
  // Refuses a character written with more bytes than it needs, such as E0 83 A9 for 0xE9. Two
  // bytes need no test, since utf8LengthOf accepts no lead below 0xC2.
  const bool overlong = (held_.size() == 3 && ch < 0x800) || (held_.size() == 4 && ch < 0x10000);
  held_.clear();
  const std::optional<std::uint8_t> code = overlong ? std::nullopt : unicodeToCp437(ch);
  emit(code ? charKey(*code) : extendedKey(kOtherExtended));
}

}  // namespace console
