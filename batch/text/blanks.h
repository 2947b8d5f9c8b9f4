#pragma once

#include <string_view>

// The blanks of the input: the blanks and tabs around its items and fields,
// and the carriage return of a line that ends in CR LF.
namespace batch {

inline bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// The text without the blanks and tabs at its start and end.
inline std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The line without the carriage return at its end, if it has one.
inline std::string_view withoutCarriageReturn(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace batch
