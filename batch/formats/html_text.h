#pragma once

#include <string>
#include <string_view>

// Text from outside (labels, sources) as the roster board writes it.
namespace batch {

// Text from outside (labels, sources) written into an HTML page as text or
// as an attribute value in double quotes: the markup characters & < > and
// both quotes as references, a carriage return, line feed or tab as its
// numeric reference (so a value keeps it and no line of markup breaks), any
// other control character (C0, DEL, C1) and every byte that is not part of
// valid UTF-8 as U+FFFD, the replacement character. Printable UTF-8 is kept
// as it is.
void appendHtmlText(std::string& out, std::string_view text);

}  // namespace batch
