#pragma once

#include <string_view>

// Where a week came from, as the formats name it.
namespace batch {

// `source` is FILE:LINE (-:LINE for standard input), `label` the week's
// label, empty when it has none. `csvPlain` tells a CSV writer that the
// source holds nothing to quote (checked once per file: the line number never
// needs it), so it is written as it stands. `input` and `line` are the
// input's place among the run's inputs (from 1) and the week's line in it,
// for formats that give each week an id of its own.
struct WeekSource {
  std::string_view source;
  std::string_view label;
  bool csvPlain = false;
  int input = 0;
  long line = 0;
};

}  // namespace batch
