#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 as the texts from outside are checked by it: the length of a valid
// sequence, and whether it is a control character.
namespace batch {

// The length of the valid UTF-8 sequence that starts at text[i]: 1 to 4, or 0
// when the bytes there are no valid UTF-8 (a stray continuation byte, a cut
// sequence, an overlong form, a surrogate or a value above U+10FFFF).
std::size_t utf8Length(std::string_view text, std::size_t i);

// True when the sequence of the given length at text[i] is a control
// character: C0 (below U+0020), DEL (U+007F), C1 (U+0080 to U+009F), or an
// invisible control of the text's direction or breaks (isFormatControl).
bool isControlCharacter(std::string_view text, std::size_t i, std::size_t length);

// True when the sequence of the given length at text[i] is one of the
// invisible characters that steer how the text around it is shown: the
// marks, embeddings, overrides and isolates of the bidirectional algorithm
// (U+061C, U+200E, U+200F, U+202A..U+202E, U+2066..U+2069), the zero-width
// space (U+200B), the line and paragraph separators (U+2028, U+2029), the
// invisible operators and deprecated format controls (U+2060..U+2064,
// U+206A..U+206F), the zero-width no-break space (U+FEFF, the byte-order
// mark anywhere but at the start of a file), the interlinear annotation
// controls (U+FFF9..U+FFFB) and the tags (U+E0000..U+E007F). The zero-width
// joiner and non-joiner (U+200C, U+200D) are no such character: scripts and
// emoji need them, and they move no text.
bool isFormatControl(std::string_view text, std::size_t i, std::size_t length);

// The code point of one valid UTF-8 sequence as Unicode writes it: "U+202E".
std::string codePointName(std::string_view sequence);

}  // namespace batch
