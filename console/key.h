#pragma once

#include <cstdint>

namespace console {

// One key: an ordinary character, or an extended key (arrows, function keys
// and every other escape sequence) as character 0 and its code.
struct Key {
  std::uint8_t ch = 0;
  std::uint8_t code = 0;
  bool extended() const { return ch == 0; }
  bool operator==(const Key&) const = default;
};

inline constexpr Key charKey(std::uint8_t ch) {
  return Key{ch, 0};
}
inline constexpr Key extendedKey(std::uint8_t code) {
  return Key{0, code};
}

inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kEscape = 27;

}  // namespace console
