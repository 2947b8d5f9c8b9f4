// Holds the best assignment, and the fewest split runs alone, to the method
// as it was first written (tests/planning/assignment/exact_best_reference.cpp), field for
// field and pattern for pattern: on drawn days-off counts of every kind
// (tests/planning/assignment/days_off_draws.h) and on every days-off count of up to a number of
// runs. Prints the first differences and how many there were; exits 1 when there was any.
//
//   best_compare [DRAWS [SEED [RUNS]]]   (1000000 draws, seed 1, up to 8 runs)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "planning/assignment/days_off_draws.h"
#include "planning/assignment/exact_best.h"
#include "planning/assignment/exact_best_reference.h"

namespace planning {

namespace {

long compared = 0, differing = 0, settled = 0;

void compare(int offDays, const std::array<Count, 7>& off, Count runs) {
  BestAssignment fast, reference;
  const bool fastSettled = exactBestAssignment(offDays, off, runs, fast);
  const bool referenceSettled = referenceBestAssignment(offDays, off, runs, reference);
  Count splitRuns = -1;
  const bool splitsSettled = exactFewestSplitRuns(offDays, off, runs, splitRuns);
  ++compared;
  settled += referenceSettled;
  if (splitsSettled == referenceSettled &&
      (!referenceSettled || splitRuns == reference.splitRuns) && fastSettled == referenceSettled &&
      fast.splitRuns == reference.splitRuns && fast.splitCount2 == reference.splitCount2 &&
      fast.patternCount == reference.patternCount) {
    return;
  }
  if (differing++ < 10) {
    std::printf("differs: %d days off, %d runs, off", offDays, runs);
    for (Count c : off) std::printf(" %d", c);
    std::printf(": settled %d/%d, split %d/%d, second %d/%d\n", fastSettled, referenceSettled,
                fast.splitRuns, reference.splitRuns, fast.splitCount2, reference.splitCount2);
  }
}

// Every count of offDays * runs days off with no day above runs.
void everyCount(int offDays, Count runs) {
  std::array<Count, 7> off{};
  const auto visit = [&](auto&& self, int day, Count left) -> void {
    if (day == 6) {
      if (left > runs) return;
      off[6] = left;
      compare(offDays, off, runs);
      return;
    }
    for (Count c = 0; c <= std::min(left, runs); ++c) {
      off[static_cast<std::size_t>(day)] = c;
      self(self, day + 1, left - c);
    }
  };
  visit(visit, 0, offDays * runs);
}

}  // namespace

// The comparison, run by main below.
int compare(int argc, char** argv) {
  const long draws = argc > 1 ? std::atol(argv[1]) : 1000000;
  const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 1u;
  const Count maxRuns = argc > 3 ? static_cast<Count>(std::atol(argv[3])) : 8;
  DaysOffDraws source(seed);
  for (long i = 0; i < draws; ++i) {
    const DaysOff d = source.next();
    compare(d.offDays, d.off, d.runs);
  }
  const long drawn = compared;
  for (int offDays : {2, 3}) {
    for (Count runs = 0; runs <= maxRuns; ++runs) everyCount(offDays, runs);
  }
  std::printf(
      "%ld drawn and %ld every-count days-off vectors compared, %ld settled without "
      "the solver; %ld differ\n",
      drawn, compared - drawn, settled, differing);
  return differing == 0 ? 0 : 1;
}

}  // namespace planning

int main(int argc, char** argv) {
  return planning::compare(argc, argv);
}
