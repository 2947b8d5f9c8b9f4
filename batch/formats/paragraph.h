#pragma once

#include <cstddef>
#include <string_view>

// Paragraphs broken into lines, for the sentences of the report.
namespace batch {

// The words of a paragraph as lines of at most `width` characters (a longer
// word stands alone), the blanks between the words of a line kept: calls
// line(text) for each line in order.
template <class Line>
void forEachLineOf(std::string_view text, std::size_t width, Line&& line) {
  constexpr std::size_t kNone = std::string_view::npos;
  std::size_t lineStart = kNone, lineEnd = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find(' ', at);
    if (end == kNone) end = text.size();
    if (lineStart != kNone && end - lineStart > width) {
      line(text.substr(lineStart, lineEnd - lineStart));
      lineStart = kNone;
    }
    if (lineStart != kNone) {
      lineEnd = end;
    } else if (end > at) {
      lineStart = at;
      lineEnd = end;
    }
    at = end + 1;
  }
  if (lineStart != kNone) line(text.substr(lineStart, lineEnd - lineStart));
}

}  // namespace batch
