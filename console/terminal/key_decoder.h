#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/key.h"

namespace console {

// The extended code of every escape sequence that is no key of the PC
// keyboard: a meta key, a terminal report, a sequence cut short.
inline constexpr std::uint8_t kOtherExtended = 0xFF;

// Turns the bytes a terminal sends into keys. Enter arrives as CR or LF and
// is character 13; Backspace as DEL, Ctrl-H or the terminal's own backspace
// sequence and is character 8; an arrow, a function key or any other escape
// sequence is one extended key with its PC keyboard code, never several keys;
// a character typed on a UTF-8 keyboard is its code page 437 byte. An Escape
// with nothing after it stays held until the caller says no more bytes came
// in time (expire), and is then character 27.
class KeyDecoder {
 public:
  // `utf8`: the terminal sends UTF-8. `backspace`: the terminal's backspace
  // key when it is an escape sequence (empty otherwise).
  explicit KeyDecoder(bool utf8 = true, std::string backspace = {});

  void feed(std::string_view bytes);
  // Bytes of an unfinished sequence are held, waiting for the rest.
  bool holding() const { return !held_.empty(); }
  // No more bytes came in time: what is held ends as it stands.
  void expire();
  // The next decoded key, if any.
  std::optional<Key> next();

 private:
  void feedByte(std::uint8_t byte);
  void plainByte(std::uint8_t byte);
  void finishEscape();
  void finishUtf8();
  void emit(Key key) { keys_.push_back(key); }

  bool utf8_;
  std::string backspace_;
  std::string held_;
  std::size_t utf8Length_ = 0;
  bool overlong_ = false;
  std::deque<Key> keys_;
};

// The PC keyboard code of a complete escape sequence (ESC included):
// Up 72, Down 80, Left 75, Right 77, Home 71, End 79, PgUp 73, PgDn 81, Ins 82,
// Del 83, F1..F10 59..68, F11 133, F12 134, Shift-Tab 15; kOtherExtended for
// every other sequence. Modifiers (Shift, Ctrl, Alt) do not change the code.
std::uint8_t extendedCode(std::string_view sequence);

}  // namespace console
