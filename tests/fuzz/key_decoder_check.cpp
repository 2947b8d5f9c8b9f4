/*
 * Decodes one input twice, first in the largest pieces the time-out markers allow and then a byte
 * at a time, and compares the two key lists. Each pass builds its own decoder, so no state carries
 * over. The rules are tested in turn and the first broken one is returned as text.
 */
#include "tests/fuzz/key_decoder_check.h"

#include <string_view>
#include <vector>

#include "console/terminal/key_decoder.h"

namespace fuzz {
namespace {

// Feeds the bytes in pieces (all at once, or one by one), lets the time run
// out at each marker and at the end, and gives the keys and the bytes fed.
std::vector<console::Key> decode(std::span<const std::uint8_t> data, std::uint8_t flags,
                                 bool oneByOne, std::size_t& fed, bool& heldAtTheEnd) {
  console::KeyDecoder decoder((flags & 1) != 0, (flags & 2) != 0 ? "\x1b[9~" : "");
  const bool markers = (flags & 4) != 0;
  std::vector<console::Key> keys;
  const auto take = [&] {
    while (const std::optional<console::Key> key = decoder.next()) keys.push_back(*key);
  };
  std::string piece;
  const auto flush = [&] {
    decoder.feed(piece);
    piece.clear();
    take();
  };
  fed = 0;
  for (std::uint8_t byte : data) {
    // A marker is neither fed nor counted; without bit 2, 0xFF is an ordinary byte. The flush
    // comes first so that the time runs out on the bytes before the marker, not on those after it.
    if (markers && byte == 0xFF) {
      flush();
      decoder.expire();
      take();
      continue;
    }
    piece += static_cast<char>(byte);
    ++fed;
    if (oneByOne) flush();
  }
  flush();
  decoder.expire();
  take();
  heldAtTheEnd = decoder.holding();
  return keys;
}

}  // namespace

std::string keyDecoderViolation(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return {};
  const std::uint8_t flags = bytes[0];
  const std::span<const std::uint8_t> data = bytes.subspan(1);
  std::size_t fed = 0;
  bool held = false;
  const std::vector<console::Key> keys = decode(data, flags, false, fed, held);
  if (held) return "bytes held after the time ran out at the end";
  if (keys.size() > fed) {
    return std::to_string(keys.size()) + " keys from " + std::to_string(fed) + " bytes";
  }
  // Input made of markers alone may give no key: 04 FF FF leaves fed at 0.
  if (fed > 0 && keys.empty()) return std::to_string(fed) + " bytes gave no key";
  for (const console::Key& key : keys) {
    if (key.ch == 0 && key.code == 0) return "a key that is neither a character nor extended";
  }
  std::size_t fedOneByOne = 0;
  const std::vector<console::Key> oneByOne = decode(data, flags, true, fedOneByOne, held);
  if (held) return "bytes held after the time ran out at the end, fed one by one";
  if (oneByOne != keys) return "other keys when the bytes come one by one";
  return {};
}

}  // namespace fuzz
