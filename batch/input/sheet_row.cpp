#include "batch/input/sheet_row.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "batch/text/blanks.h"
#include "core/fault.h"

namespace batch {

namespace {

// The blanks at the start of a field: spaces, and tabs unless tab is the separator.
std::size_t skipBlanks(std::string_view row, std::size_t pos, char separator) {
  while (pos < row.size() && isBlank(row[pos]) && row[pos] != separator) ++pos;
  return pos;
}

// The end of the quoted field whose text starts at row[from]: the position
// of its closing quote, or npos when the row ends inside it. Sets `doubled`
// when the field holds a doubled quote.
std::size_t closingQuote(std::string_view row, std::size_t from, bool& doubled) {
  std::size_t pos = from;
  for (;;) {
    const std::size_t quote = row.find('"', pos);
    if (quote == std::string_view::npos) return quote;
    if (quote + 1 < row.size() && row[quote + 1] == '"') {
      doubled = true;
      pos = quote + 2;
      continue;
    }
    return quote;
  }
}

}  // namespace

SheetRowSize splitSheetRow(std::string_view row, char separator, std::vector<SheetField>& fields,
                           std::string& scratch, std::size_t keep, std::size_t stopAfter) {
  fields.clear();
  scratch.clear();
  scratch.reserve(row.size());  // views into scratch stay valid: it never grows beyond the row
  std::size_t count = 0;
  std::size_t pos = 0;
  for (;;) {
    pos = skipBlanks(row, pos, separator);
    SheetField field;
    std::size_t end = 0;  // where the field's separator (or the row's end) is
    if (pos < row.size() && row[pos] == '"') {
      bool doubled = false;
      const std::size_t close = closingQuote(row, pos + 1, doubled);
      if (close == std::string_view::npos) throw BadWeek("a quoted field is not closed");
      field.quoted = true;
      field.text = row.substr(pos + 1, close - pos - 1);
      if (doubled && count < keep) {
        const std::size_t from = scratch.size();
        for (std::size_t i = 0; i < field.text.size(); ++i) {
          scratch += field.text[i];
          if (field.text[i] == '"') ++i;
        }
        field.text = std::string_view(scratch).substr(from);
      }
      end = skipBlanks(row, close + 1, separator);
      if (end < row.size() && row[end] != separator) {
        throw BadWeek(
            "text after the closing quote of a field: the quotes enclose the whole field");
      }
    } else {
      end = pos;
      while (end < row.size() && row[end] != separator) ++end;  // fields are short
      std::size_t last = end;
      while (last > pos && isBlank(row[last - 1]) && row[last - 1] != separator) --last;
      field.text = row.substr(pos, last - pos);
    }
    if (count < keep) fields.push_back(field);
    ++count;
    if (end >= row.size() || count == stopAfter) return {count};
    pos = end + 1;
  }
}

bool endsInsideQuotes(std::string_view line, char separator, bool inside) {
  if (!inside && std::memchr(line.data(), '"', line.size()) == nullptr) return false;
  // The fields one after another: at a field's start a quote opens a quoted
  // field; inside one, a doubled quote is a quote and a lone one closes it;
  // after it, and in an unquoted field, everything up to the separator is
  // the field's.
  std::size_t pos = 0;
  for (;;) {
    if (!inside) {
      pos = skipBlanks(line, pos, separator);
      if (pos < line.size() && line[pos] == '"') {
        inside = true;
        ++pos;
      }
    }
    if (inside) {
      bool doubled = false;
      const std::size_t close = closingQuote(line, pos, doubled);
      if (close == std::string_view::npos) return true;
      inside = false;
      pos = close + 1;
    }
    const std::size_t next = line.find(separator, pos);
    if (next == std::string_view::npos) return false;
    pos = next + 1;
  }
}

namespace {

// True when the row holds ',', ';' or a tab anywhere, looked for eight bytes
// at a time: most rows of a blank-separated file hold none.
bool holdsSeparator(std::string_view row) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
  // A byte of w that equals c sets its high bit in the result.
  const auto equal = [](std::uint64_t w, unsigned char c) {
    const std::uint64_t x = w ^ (kOnes * c);
    return (x - kOnes) & ~x & kHighs;
  };
  std::size_t i = 0;
  for (; i + 8 <= row.size(); i += 8) {
    std::uint64_t w;
    std::memcpy(&w, row.data() + i, 8);
    if ((equal(w, ',') | equal(w, ';') | equal(w, '\t')) != 0) return true;
  }
  for (; i < row.size(); ++i) {
    if (row[i] == ',' || row[i] == ';' || row[i] == '\t') return true;
  }
  return false;
}

}  // namespace

char mostUsedSeparator(std::string_view row) {
  if (!holdsSeparator(row)) return '\0';
  std::array<std::size_t, 3> uses{};  // of ';', '\t', ','
  constexpr std::array<char, 3> kByPreference = {';', '\t', ','};
  bool quoted = false, fieldStart = true;
  for (std::size_t i = 0; i < row.size(); ++i) {
    const char c = row[i];
    if (quoted) {
      if (c == '"') {
        if (i + 1 < row.size() && row[i + 1] == '"') {
          ++i;
        } else {
          quoted = false;
        }
      }
      continue;
    }
    if (fieldStart && c == '"') {
      quoted = true;
      fieldStart = false;
      continue;
    }
    std::size_t k = 0;
    while (k < 3 && kByPreference[k] != c) ++k;
    if (k < 3) {
      ++uses[k];
      fieldStart = true;
    } else if (c != ' ') {
      fieldStart = false;
    }
  }
  std::size_t best = 0;
  for (std::size_t k = 1; k < 3; ++k) {
    if (uses[k] > uses[best]) best = k;
  }
  return uses[best] > 0 ? kByPreference[best] : '\0';
}

}  // namespace batch
