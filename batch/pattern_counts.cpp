/*
 * Picks the run counts of a variant's patterns out of the state's table, which is indexed by
 * pattern code, and sums them by class. Entry i belongs to the i-th code of pattern_codes::all, so
 * counts must be read with the offDaysPerRun they were made with.
 */
#include "batch/pattern_counts.h"

#include "core/calc_state.h"
#include "core/pattern_codes.h"

PatternCounts exchangeCounts(const CalcState& state, int offDaysPerRun) {
  PatternCounts counts{};
  const auto codes = pattern_codes::all(offDaysPerRun);
  const Count* byCode = state.patternCount.data();
  for (std::size_t i = 0; i < codes.size(); ++i) counts[i] = byCode[codes[i]];
  return counts;
}

Count splitRunsOf(int offDaysPerRun, const PatternCounts& counts) {
  const auto codes = pattern_codes::all(offDaysPerRun);
  Count runs = 0;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (pattern_codes::splitOf(codes[i], offDaysPerRun) != pattern_codes::Split::None) {
      runs += counts[i];
    }
  }
  return runs;
}

Count weekendsOffOf(int offDaysPerRun, const PatternCounts& counts) {
  const auto codes = pattern_codes::all(offDaysPerRun);
  Count runs = 0;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (pattern_codes::weekendOff(codes[i])) runs += counts[i];
  }
  return runs;
}
