#pragma once

#include <string_view>

// Where a week came from: `source` is FILE:LINE (-:LINE for standard input),
// `label` the week's label, empty when it has none.
struct WeekSource {
  std::string_view source;
  std::string_view label;
};
