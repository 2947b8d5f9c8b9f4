/*
 * Expands a count per pattern into one RosterLine for each run, with runs of the same pattern side
 * by side.
 */
#include "batch/roster_lines.h"

#include "core/pattern_codes.h"

RosterLine rosterLineOf(int pattern) {
  RosterLine line;
  line.pattern = pattern;
  for (int d = 1; d <= 7; ++d) line.off[d - 1] = pattern_codes::holdsDay(pattern, d);
  return line;
}

void rosterLines(int offDaysPerRun, const PatternCounts& counts, std::vector<RosterLine>& lines) {
  lines.clear();
  const auto codes = pattern_codes::all(offDaysPerRun);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    // A count of zero adds no line, and a negative one never reaches the unsigned cast.
    if (counts[i] > 0)
      lines.insert(lines.end(), static_cast<std::size_t>(counts[i]), rosterLineOf(codes[i]));
  }
}
