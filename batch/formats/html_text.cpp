#include "batch/formats/html_text.h"

#include "batch/text/escape.h"

namespace batch {

namespace {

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

// The escapes of HTML text: the markup characters and the white space
// of a line end or a tab as references, any other control character and a
// byte that is not part of valid UTF-8 as the replacement character.
struct HtmlEscapes {
  std::string_view marked(char c) const { return referenceOf(c); }
  std::size_t control(std::string& out, std::string_view rest, std::size_t length) const {
    if (const std::string_view ref = referenceOf(rest[0]); !ref.empty()) {
      out += ref;
      return 1;
    }
    out += kReplacementCharacter;
    return length;
  }
  void invalid(std::string& out, unsigned char) const { out += kReplacementCharacter; }
};

}  // namespace

void appendHtmlText(std::string& out, std::string_view text) {
  appendEscaped(out, text, HtmlEscapes{});
}

}  // namespace batch
