#pragma once

#include <string_view>

// The built-in exchange rows of the 4-day variant: the pairwise trades of
// days off that the exchange makes, as the program carries them.

namespace engine4 {

inline constexpr int exchangeRowCount = 272;

// The built-in exchange rows, one line per row, as " A,B,C,D".
extern const std::string_view exchangeRows;

}  // namespace engine4
