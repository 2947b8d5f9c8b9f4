#pragma once

#include <charconv>
#include <cstddef>
#include <string>

#include "core/count.h"

// Counts as decimal text, written in place: one at a time, or many through a
// writer that collects them in pieces.
namespace batch {

// The most characters a count takes in decimal: a sign and ten digits.
inline constexpr std::size_t kNumberChars = 11;

// Writes a count in plain decimal digits, the same on every locale, at `to`,
// which has room for kNumberChars; gives back the end of the digits.
// A single digit, the most common count in a row (the many patterns without
// runs), is written straight away.
inline char* writeNumber(char* to, Count value) {
  if (value >= 0 && value <= 9) {
    *to = static_cast<char>('0' + value);
    return to + 1;
  }
  return std::to_chars(to, to + kNumberChars, value).ptr;
}

// Appends a count in plain decimal digits, the same on every locale.
inline void appendNumber(std::string& out, Count value) {
  char digits[kNumberChars];
  out.append(digits, writeNumber(digits, value));
}

// Appends counts and single characters to the end of a string, writing them
// first into a piece of room of its own and adding each full piece to the
// string at once instead of growing the string for each of them. What is
// written reaches the string at finish(); a writer that goes without it (an
// exception left the scope) adds the rest of its piece to nothing.
class NumberWriter {
 public:
  explicit NumberWriter(std::string& out) : out_(out) {}
  NumberWriter(const NumberWriter&) = delete;
  NumberWriter& operator=(const NumberWriter&) = delete;

  void number(Count value) {
    if (kPiece - used_ < kNumberChars) pieceDone();
    used_ = static_cast<std::size_t>(writeNumber(piece_ + used_, value) - piece_);
  }
  void put(char c) {
    if (used_ == kPiece) pieceDone();
    piece_[used_++] = c;
  }
  // Adds what is written since the last piece to the string.
  void finish() { pieceDone(); }

 private:
  static constexpr std::size_t kPiece = 1024;
  void pieceDone() {
    out_.append(piece_, used_);
    used_ = 0;
  }

  std::string& out_;
  std::size_t used_ = 0;
  char piece_[kPiece];
};

}  // namespace batch
