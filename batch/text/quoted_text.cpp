#include "batch/text/quoted_text.h"

#include "batch/text/utf8.h"

namespace batch {

namespace {

void appendEscaped(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

}  // namespace

std::string visibleText(std::string_view text, std::size_t shown) {
  std::string out;
  std::size_t characters = 0, i = 0;
  while (i < text.size() && characters < shown) {
    const auto byte = static_cast<unsigned char>(text[i]);
    ++characters;
    if (byte == '\\') {
      out += "\\\\";
      ++i;
    } else if (byte >= 0x20 && byte < 0x7f) {
      out += static_cast<char>(byte);
      ++i;
    } else if (const std::size_t length = byte >= 0x80 ? utf8Length(text, i) : 0;
               length > 0 && !isControlCharacter(text, i, length)) {
      out.append(text.substr(i, length));
      i += length;
    } else {
      appendEscaped(out, byte);
      ++i;
    }
  }
  if (i < text.size()) out += "\u2026";
  return out;
}

std::string quotedText(std::string_view text, std::size_t shown) {
  std::string out(1, '"');
  out += visibleText(text, shown);
  out += '"';
  return out;
}

void appendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80) {
      const std::size_t length = utf8Length(text, i);
      if (length == 0) {
        out += "\\ufffd";
        ++i;
      } else {
        out.append(text.substr(i, length));
        i += length;
      }
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
    ++i;
  }
  out += '"';
}

bool needsCsvQuotes(std::string_view text) {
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
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace batch
