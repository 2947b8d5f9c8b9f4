#include "batch/formats/html_text.h"

#include "batch/text/utf8.h"

namespace batch {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The reference of a markup or white-space character, or nothing.
std::string_view referenceOf(char c) {
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return "&quot;";
    case '\'':
      return "&#39;";
    case '\r':
      return "&#13;";
    case '\n':
      return "&#10;";
    case '\t':
      return "&#9;";
    default:
      return {};
  }
}

}  // namespace

void appendHtmlText(std::string& out, std::string_view text) {
  std::size_t plain = 0;  // the start of the text not yet written
  const auto flush = [&](std::size_t upTo) { out.append(text.substr(plain, upTo - plain)); };
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte < 0x7F) {
      if (const std::string_view ref = referenceOf(text[i]); !ref.empty()) {
        flush(i);
        out += ref;
        plain = i + 1;
      }
      ++i;
      continue;
    }
    if (const std::string_view ref = referenceOf(text[i]); !ref.empty()) {
      flush(i);
      out += ref;
      plain = ++i;
      continue;
    }
    const std::size_t length = byte >= 0x80 ? utf8Length(text, i) : 0;
    if (length > 0 && !isControlCharacter(text, i, length)) {
      i += length;
      continue;
    }
    flush(i);
    out += kReplacement;
    i += length > 0 ? length : 1;  // a control character whole, a bad byte alone
    plain = i;
  }
  flush(text.size());
}

}  // namespace batch
