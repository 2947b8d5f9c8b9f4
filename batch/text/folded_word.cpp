#include "batch/text/folded_word.h"

#include "batch/text/blanks.h"

namespace batch {

namespace {

// The letter without its accent for the second byte of U+00C0..U+00FF
// (0x80..0xBF after the lead byte 0xC3), in lower case; 0 when it is no
// letter with an accent of its own (Æ, ×, ÷, ß, Ð, Þ and their kin).
char plainLetter(unsigned char second) {
  // clang-format off
  static constexpr char kLetters[64] = {
      'a', 'a', 'a', 'a', 'a', 'a', 0,   'c', 'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',  // À..Ï
      0,   'n', 'o', 'o', 'o', 'o', 'o', 0,   'o', 'u', 'u', 'u', 'u', 'y', 0,   0,    // Ð..ß
      'a', 'a', 'a', 'a', 'a', 'a', 0,   'c', 'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',  // à..ï
      0,   'n', 'o', 'o', 'o', 'o', 'o', 0,   'o', 'u', 'u', 'u', 'u', 'y', 0,   'y',  // ð..ÿ
  };
  // clang-format on
  return kLetters[second - 0x80u];
}

}  // namespace

std::string foldedWord(std::string_view text) {
  text = trimmed(text);
  if (!text.empty() && text.back() == '.') text = trimmed(text.substr(0, text.size() - 1));
  std::string word;
  word.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 'A' && c <= 'Z') {
      word += static_cast<char>(c - 'A' + 'a');
    } else if (c == 0xC3 && i + 1 < text.size()) {
      const auto second = static_cast<unsigned char>(text[i + 1]);
      const char plain = second >= 0x80 && second <= 0xBF ? plainLetter(second) : '\0';
      if (plain != '\0') {
        word += plain;
        ++i;
      } else {
        word += text[i];
      }
    } else {
      word += text[i];
    }
  }
  return word;
}

}  // namespace batch
