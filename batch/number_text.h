#pragma once

#include <charconv>
#include <cstddef>
#include <string>

#include "core/count.h"

// The most characters a count takes in decimal: a sign and ten digits.
inline constexpr std::size_t kNumberChars = 11;

// Writes a count in plain decimal digits, the same on every locale, at `to`,
// which has room for kNumberChars; gives back the end of the digits.
inline char* writeNumber(char* to, Count value) {
  return std::to_chars(to, to + kNumberChars, value).ptr;
}

// Appends a count in plain decimal digits, the same on every locale.
inline void appendNumber(std::string& out, Count value) {
  char digits[kNumberChars];
  out.append(digits, writeNumber(digits, value));
}

// Appends counts and single characters to the end of a string, writing them
// in place in room made a piece at a time instead of growing the string for
// each of them. The string is whole again (its size the end of what was
// written) when the writer goes, also when an exception leaves the scope.
class NumberWriter {
 public:
  explicit NumberWriter(std::string& out) : out_(out), used_(out.size()) { room(); }
  ~NumberWriter() { out_.resize(used_); }
  NumberWriter(const NumberWriter&) = delete;
  NumberWriter& operator=(const NumberWriter&) = delete;

  void number(Count value) {
    if (out_.size() - used_ < kNumberChars) room();
    used_ = static_cast<std::size_t>(writeNumber(out_.data() + used_, value) - out_.data());
  }
  void put(char c) {
    if (out_.size() == used_) room();
    out_[used_++] = c;
  }

 private:
  static constexpr std::size_t kPiece = 512;
  void room() { out_.resize(used_ + kPiece); }

  std::string& out_;
  std::size_t used_;
};
