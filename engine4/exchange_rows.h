#pragma once

#include <string_view>

namespace engine4 {

inline constexpr int exchangeRowCount = 272;

// The built-in exchange rows, one line per row, as " A,B,C,D".
extern const std::string_view exchangeRows;

}  // namespace engine4
