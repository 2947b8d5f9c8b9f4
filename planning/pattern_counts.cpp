#include "planning/pattern_counts.h"

#include <vector>

#include "core/calc_state.h"
#include "core/pattern_codes.h"

namespace {

// The places in pattern_codes::all(offDaysPerRun) of the codes of one kind,
// and the codes at those places, worked out once for each number of days off.
struct Places {
  std::vector<std::size_t> places;  // into the codes in ascending order
  std::vector<int> codes;           // the codes at those places
};

template <typename Holds>
Places placesOf(int offDaysPerRun, Holds holds) {
  Places found;
  const auto codes = pattern_codes::all(offDaysPerRun);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (holds(codes[i], offDaysPerRun)) {
      found.places.push_back(i);
      found.codes.push_back(codes[i]);
    }
  }
  return found;
}

bool weekendOff(int code, int) {
  return pattern_codes::weekendOff(code);
}

bool split(int code, int offDaysPerRun) {
  return pattern_codes::splitOf(code, offDaysPerRun) != pattern_codes::Split::None;
}

template <bool (*Holds)(int, int)>
const Places& places(int offDaysPerRun) {
  static const Places two = placesOf(2, Holds);
  static const Places three = placesOf(3, Holds);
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

Count splitRunsOf(int offDaysPerRun, const PatternCounts& counts) {
  Count runs = 0;
  for (std::size_t i : places<split>(offDaysPerRun).places) runs += counts[i];
  return runs;
}

Count weekendsOffOf(int offDaysPerRun, const PatternCounts& counts) {
  Count runs = 0;
  for (std::size_t i : places<weekendOff>(offDaysPerRun).places) runs += counts[i];
  return runs;
}

Count exchangeWeekendsOff(const CalcState& state, int offDaysPerRun) {
  const Count* byCode = state.patternCount.data();
  Count runs = 0;
  for (int code : places<weekendOff>(offDaysPerRun).codes) runs += byCode[code];
  return runs;
}
