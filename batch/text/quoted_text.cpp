#include "batch/text/quoted_text.h"

#include "batch/text/escape.h"

namespace batch {

namespace {

constexpr char kHex[] = "0123456789abcdef";

void appendHexByte(std::string& out, unsigned char byte) {
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

// A message's escapes: a backslash doubled, and each byte that is not shown
// as it stands as \xNN (every byte of a C1 or format control so).
struct MessageEscapes {
  std::string_view marked(char c) const { return c == '\\' ? "\\\\" : ""; }
  std::size_t control(std::string& out, std::string_view rest, std::size_t) const {
    invalid(out, static_cast<unsigned char>(rest[0]));
    return 1;
  }
  void invalid(std::string& out, unsigned char byte) const {
    out += "\\x";
    appendHexByte(out, byte);
  }
};

// A JSON string's escapes: quotes and backslashes escaped, C0 control
// characters as \u00XX, DEL and C1 as they are (JSON takes them), and a byte
// that is not part of valid UTF-8 as \ufffd.
struct JsonEscapes {
  std::string_view marked(char c) const {
    if (c == '"') return "\\\"";
    if (c == '\\') return "\\\\";
    return {};
  }
  std::size_t control(std::string& out, std::string_view rest, std::size_t length) const {
    const auto byte = static_cast<unsigned char>(rest[0]);
    if (byte >= 0x20) {
      out.append(rest.substr(0, length));
      return length;
    }
    out += "\\u00";
    appendHexByte(out, byte);
    return 1;
  }
  void invalid(std::string& out, unsigned char) const { out += "\\ufffd"; }
};

}  // namespace

std::string visibleText(std::string_view text, std::size_t shown) {
  std::string out;
  if (appendEscaped(out, text, MessageEscapes{}, shown) < text.size()) out += "\u2026";
  return out;
}

std::string quotedText(std::string_view text, std::size_t shown) {
  std::string out(1, '"');
  out += visibleText(text, shown);
  out += '"';
  return out;
}

void appendJsonString(std::string& out, std::string_view text) {
  out += '"';
  appendEscaped(out, text, JsonEscapes{});
  out += '"';
}

bool isFormulaLike(std::string_view text) {
  // The source of a line of standard input, "-:12", names no cell and
  // calls nothing: it stays as it is.
  if (text.size() > 2 && text.starts_with("-:") &&
      text.find_first_not_of("0123456789", 2) == std::string_view::npos) {
    return false;
  }
  std::size_t i = 0;
  while (i < text.size() && text[i] == '\'') ++i;  // guards, each before the next
  if (i == text.size()) return false;
  switch (text[i]) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
      return true;
    default:
      return false;
  }
}

std::string_view withoutFormulaGuard(std::string_view field) {
  if (field.starts_with('\'') && isFormulaLike(field.substr(1))) field.remove_prefix(1);
  return field;
}

bool needsCsvQuotes(std::string_view text) {
  if (isFormulaLike(text)) return true;
  for (const char c : text) {
    if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
  }
  return false;
}

void appendCsvField(std::string& out, std::string_view text) {
  if (!needsCsvQuotes(text)) {
    out.append(text);
    return;
  }
  out += '"';
  if (isFormulaLike(text)) out += '\'';
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace batch
