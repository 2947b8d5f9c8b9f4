#include "planning/assignment/pattern_counts.h"

#include <vector>

#include "core/calc_state.h"
#include "core/pattern_codes.h"

namespace planning {

namespace {

// The places in pattern_codes::all(offDaysPerRun) of the codes with the
// weekend off, worked out once for each number of days off.
struct WeekendPlaces {
  std::vector<std::size_t> places;  // into the codes in ascending order
  std::vector<int> codes;           // the codes at those places
};

WeekendPlaces weekendPlacesOf(int offDaysPerRun) {
  WeekendPlaces found;
  const auto codes = pattern_codes::all(offDaysPerRun);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (pattern_codes::weekendOff(codes[i])) {
      found.places.push_back(i);
      found.codes.push_back(codes[i]);
    }
  }
  return found;
}

const WeekendPlaces& weekendPlaces(int offDaysPerRun) {
  static const WeekendPlaces two = weekendPlacesOf(2);
  static const WeekendPlaces three = weekendPlacesOf(3);
  if (offDaysPerRun == 2) return two;
  if (offDaysPerRun != 3) pattern_codes::all(offDaysPerRun);  // refuses any other number
  return three;
}

}  // namespace

PatternCounts exchangeCounts(const CalcState& state, int offDaysPerRun) {
  PatternCounts counts{};
  const auto codes = pattern_codes::all(offDaysPerRun);
  const Count* byCode = state.patternCount.data();
  for (std::size_t i = 0; i < codes.size(); ++i) counts[i] = byCode[codes[i]];
  return counts;
}

Count weekendsOffOf(int offDaysPerRun, const PatternCounts& counts) {
  Count runs = 0;
  for (std::size_t i : weekendPlaces(offDaysPerRun).places) runs += counts[i];
  return runs;
}

Count exchangeWeekendsOff(const CalcState& state, int offDaysPerRun) {
  const Count* byCode = state.patternCount.data();
  Count runs = 0;
  for (int code : weekendPlaces(offDaysPerRun).codes) runs += byCode[code];
  return runs;
}

}  // namespace planning
