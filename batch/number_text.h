#pragma once

#include <charconv>
#include <string>

#include "core/count.h"

// Appends a count in plain decimal digits, the same on every locale.
inline void appendNumber(std::string& out, Count value) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}
