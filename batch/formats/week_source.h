#pragma once

#include <string_view>

namespace batch {

// Where a week came from: `source` is FILE:LINE (-:LINE for standard input),
// `label` the week's label, empty when it has none. `csvPlain` tells a CSV
// writer that the source holds nothing to quote (checked once per file: the
// line number never needs it), so it is written as it stands.
struct WeekSource {
  std::string_view source;
  std::string_view label;
  bool csvPlain = false;
};

}  // namespace batch
