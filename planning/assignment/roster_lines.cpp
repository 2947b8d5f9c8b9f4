/*
 * Expands the runs per pattern into one roster line per run, counting them first and then filling
 * block by block.
 */
#include "planning/assignment/roster_lines.h"

#include <algorithm>

#include "core/pattern_codes.h"

namespace planning {

RosterLine rosterLineOf(int pattern) {
  RosterLine line;
  line.pattern = pattern;
  for (int d = 1; d <= 7; ++d) line.off[d - 1] = pattern_codes::holdsDay(pattern, d);
  return line;
}

void rosterLines(int offDaysPerRun, const PatternCounts& counts, std::vector<RosterLine>& lines) {
  const auto codes = pattern_codes::all(offDaysPerRun);
  std::size_t total = 0;
  for (std::size_t i = 0; i < codes.size(); ++i) total += static_cast<std::size_t>(counts[i]);
  // Sized before the pointer is taken, so filling never reallocates: counts 2, 0, 1 give 3 lines,
  // filled as 0-1, then 2.
  lines.resize(total);
  RosterLine* at = lines.data();
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (counts[i] > 0) at = std::fill_n(at, counts[i], rosterLineOf(codes[i]));
  }
}

}  // namespace planning
