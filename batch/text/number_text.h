#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "core/count.h"

// Counts as decimal text, written in place: one at a time, or the fields
// of a row through a writer that collects them.
namespace batch {

// The most characters a count takes in decimal: a sign and ten digits.
inline constexpr std::size_t kNumberChars = 11;

// The four digits of each of 0000 to 9999, one after another.
inline constexpr auto kFourDigits = [] {
  std::array<char, 4 * 10000 + 4> digits{};
  for (int v = 0; v < 10000; ++v) {
    for (int k = 0, rest = v; k < 4; ++k, rest /= 10) {
      digits[static_cast<std::size_t>(4 * v + 3 - k)] = static_cast<char>('0' + rest % 10);
    }
  }
  return digits;
}();

// Writes a count in plain decimal digits, the same on every locale, at `to`,
// which has room for kNumberChars; gives back the end of the digits. A count
// of 0 to 9999 (those of a row) is written without a branch on its length:
// four bytes from the table, of which its digits are the last ones.
inline char* writeNumber(char* to, Count value) {
  if (value >= 0 && value < 10000) {
    const auto v = static_cast<std::size_t>(value);
    const std::size_t length = 1 + (v >= 10) + (v >= 100) + (v >= 1000);
    std::memcpy(to, kFourDigits.data() + 4 * v + 4 - length, 4);
    return to + length;
  }
  return std::to_chars(to, to + kNumberChars, value).ptr;
}

// Appends a count in plain decimal digits, the same on every locale.
inline void appendNumber(std::string& out, Count value) {
  char digits[kNumberChars];
  const auto length = static_cast<std::size_t>(writeNumber(digits, value) - digits);
  out.append(digits, length < kNumberChars ? length : kNumberChars);  // bounded for the compiler
}

// Appends fields of a row to the end of a string, each with a comma before
// it: counts, empty fields and texts. The counts are collected and written
// in one pass, many at a time, instead of growing the string for each. What
// is written reaches the string at finish(); a writer that goes without it
// (an exception left the scope) adds the rest to nothing.
//
//   NumberWriter row(out);
//   row.field(42);
//   row.emptyField();
//   row.finish();  // ",42,"
class NumberWriter {
 public:
  explicit NumberWriter(std::string& out) : out_(out) {}
  NumberWriter(const NumberWriter&) = delete;
  NumberWriter& operator=(const NumberWriter&) = delete;

  void field(Count value) {
    if (used_ == kMost) write();
    values_[used_++] = value;
  }
  void emptyField() { field(kEmpty); }
  void textField(std::string_view text) {
    write();
    out_ += ',';
    out_.append(text);
  }
  // Adds what is collected to the string.
  void finish() { write(); }

 private:
  static constexpr std::size_t kMost = 64;
  // Stands for an empty field: no count of a row comes near it.
  static constexpr Count kEmpty = std::numeric_limits<Count>::min();

  void write() {
    char text[kMost * (kNumberChars + 1)];
    char* to = text;
    const std::size_t used = used_;
    for (std::size_t i = 0; i < used; ++i) {
      *to++ = ',';
      if (values_[i] != kEmpty) to = writeNumber(to, values_[i]);
    }
    out_.append(text, static_cast<std::size_t>(to - text));
    used_ = 0;
  }

  std::string& out_;
  std::size_t used_ = 0;
  Count values_[kMost];
};

}  // namespace batch
