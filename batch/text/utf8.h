#pragma once

#include <cstddef>
#include <string_view>

// UTF-8 as the texts from outside are checked by it: the length of a valid
// sequence, and whether it is a control character.
namespace batch {

// The length of the valid UTF-8 sequence that starts at text[i]: 1 to 4, or 0
// when the bytes there are no valid UTF-8 (a stray continuation byte, a cut
// sequence, an overlong form, a surrogate or a value above U+10FFFF).
std::size_t utf8Length(std::string_view text, std::size_t i);

// True when the sequence of the given length at text[i] is a control
// character: C0 (below U+0020), DEL (U+007F) or C1 (U+0080 to U+009F).
bool isControlCharacter(std::string_view text, std::size_t i, std::size_t length);

}  // namespace batch
