#pragma once

#include <string>
#include <string_view>

// Text from outside (input lines, file names) made safe to show in a message:
// at most `shown` characters of it, then "…" when there is more; a control
// byte, DEL or a byte that is not part of valid UTF-8 is written as \xNN, and
// a backslash as \\, so that nothing reaches a terminal raw and the text
// stays unambiguous. Printable UTF-8 is kept as it is.
std::string visibleText(std::string_view text, std::size_t shown = 40);

// The same inside double quotes.
std::string quotedText(std::string_view text, std::size_t shown = 40);
