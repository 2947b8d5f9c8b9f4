#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace fuzz {

// Runs bytes through the key decoder and gives the broken rule, if any (empty
// when every rule holds). The first byte chooses the decoder: bit 0 a UTF-8
// terminal, bit 1 a backspace key that is an escape sequence, bit 2 that a
// 0xFF byte in the rest stands for "no more bytes came in time". The rules:
// no crash, at least one key and at most one per byte, every byte consumed
// (nothing held once the time has run out at the end), no key that is neither
// a character nor an extended key, and the same keys whether the bytes come
// at once or one by one.
std::string keyDecoderViolation(std::span<const std::uint8_t> bytes);

}  // namespace fuzz
