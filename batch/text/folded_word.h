#pragma once

#include <string>
#include <string_view>

// A word of a header folded as its reader compares words: blanks around it,
// case, the accents of Latin letters and a dot at its end make no
// difference ("Mié." and "mie" are one word).
namespace batch {

// The word trimmed of blanks and one dot at its end, in lower case, each
// Latin letter with an accent (U+00C0..U+00FF) as the letter without it;
// any other byte as it stands.
std::string foldedWord(std::string_view text);

}  // namespace batch
