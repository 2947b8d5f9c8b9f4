#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "batch/text/utf8.h"

// The one walk over text from outside (labels, sources, file names) that
// every escaping of it takes, in messages and in each format: printable ASCII
// and valid UTF-8 that is no control character are written as they are; an
// ASCII character the escapes mark, a control character (C0, DEL, C1 or an
// invisible format control, isControlCharacter) and
// a byte that is not part of valid UTF-8 are each handed to the escapes,
// which write what stands for it. An Escapes is a type with
//
//   // What stands for a printable ASCII character; empty: it stays as it is.
//   std::string_view marked(char c) const;
//   // Writes what stands for the control character of `length` bytes at the
//   // start of `rest`; gives back the bytes it stands for (at least 1).
//   std::size_t control(std::string& out, std::string_view rest, std::size_t length) const;
//   // Writes what stands for a byte that is not part of valid UTF-8.
//   void invalid(std::string& out, unsigned char byte) const;

namespace batch {

// U+FFFD, the replacement character, as UTF-8.
inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// Appends the text escaped, at most `characters` characters of it (each
// printable character, each UTF-8 sequence and each escape counts one).
// Gives back the bytes of the text written: its size, unless the characters
// ran out first.
template <class Escapes>
std::size_t appendEscaped(std::string& out, std::string_view text, const Escapes& escapes,
                          std::size_t characters = std::string_view::npos) {
  std::size_t plain = 0;  // the start of the text not yet written
  const auto flush = [&](std::size_t upTo) { out.append(text.substr(plain, upTo - plain)); };
  std::size_t i = 0;
  for (std::size_t n = 0; i < text.size() && n < characters; ++n) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte < 0x7F) {
      if (const std::string_view mark = escapes.marked(text[i]); !mark.empty()) {
        flush(i);
        out += mark;
        plain = i + 1;
      }
      ++i;
      continue;
    }
    const std::size_t length = byte < 0x80 ? 1 : utf8Length(text, i);
    if (length == 0) {
      flush(i);
      escapes.invalid(out, byte);
      plain = ++i;
    } else if (isControlCharacter(text, i, length)) {
      flush(i);
      i += escapes.control(out, text.substr(i), length);
      plain = i;
    } else {
      i += length;
    }
  }
  flush(i);
  return i;
}

}  // namespace batch
