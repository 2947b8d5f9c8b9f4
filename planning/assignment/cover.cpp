#include "planning/assignment/cover.h"

#include <algorithm>
#include <optional>

#include "core/fault.h"
#include "core/pattern_codes.h"
#include "planning/assignment/optimal_face.h"
#include "planning/assignment/pattern_counts.h"
#include "planning/assignment/pattern_program.h"
#include "planning/assignment/ranked_programs.h"
#include "planning/rules/weekend_window.h"

namespace planning {

namespace {

constexpr int kSaturday = 5, kSunday = 6;  // places in a week

// Beyond any cover a week of typed counts can need: with at most 9999 a day
// and a rule of at most 51 weekends in 52 weeks, far fewer runs do.
constexpr Count kRunSearchLimit = 1 << 26;

// Whether N runs can cover the week with at least k of them off on Sa and Su.
// A day may have at most c_d = N - need_d runs off (none when need_d > N).
// Some counts of days off with o_d <= c_d and k weekend-off runs must make
// N runs of distinct days: k runs take Sa and Su (k <= c_Sa, c_Su) and, with
// three days off, a third day t_d on Mo..Fr; the other M = N - k runs lay out
// (in day order, every M-th slot) exactly when each day is left at most M
// times, so they exist exactly when the room left, sum of min(c'_d, M) over
// the days (c' the caps less what the weekend runs took), reaches their days
// off, offDays * M. The t_d come first from the days whose cap is above M,
// where they cost no room; each beyond that costs one.
bool covers(int offDays, const Week& need, Count N, Count k) {
  std::array<long, 7> cap{};
  for (int d = 0; d < 7; ++d) {
    cap[static_cast<std::size_t>(d)] = static_cast<long>(N) - need[static_cast<std::size_t>(d)];
    if (cap[static_cast<std::size_t>(d)] < 0) return false;
  }
  if (k > cap[kSaturday] || k > cap[kSunday] || k > N) return false;
  const long M = N - k;
  long room = std::min(cap[kSaturday] - k, M) + std::min(cap[kSunday] - k, M);
  long weekdayCaps = 0, free = 0;
  for (int d = 0; d < 5; ++d) {
    const long c = cap[static_cast<std::size_t>(d)];
    room += std::min(c, M);
    weekdayCaps += c;
    free += std::max(0L, c - M);
  }
  if (offDays == 3) {
    if (weekdayCaps < k) return false;
    room -= std::max(0L, k - free);
  }
  return room >= static_cast<long>(offDays) * M;
}

bool coversUnderRule(int offDays, const Week& need, Count N, const WeekendRule& rule) {
  return covers(offDays, need, N, weekendRunsNeeded(rule, N));
}

// The fewest runs: no fewer than the busiest day and than the work over the
// work days of a run; and feasibility never stops as N grows (one more
// weekend-off run fits every cap, each 1 higher, and the rule asks at most
// one more weekend-off run of N + 1 runs than of N). So the least N is found
// by doubling and halving. Nothing when no N up to the limit covers.
std::optional<Count> fewestRuns(int offDays, const Week& need, const WeekendRule& rule) {
  const long workDays = 7 - offDays;
  long total = 0;
  Count busiest = 0;
  for (Count c : need) {
    total += c;
    busiest = std::max(busiest, c);
  }
  if (total == 0) return 0;
  Count lo = std::max<Count>(busiest, static_cast<Count>((total + workDays - 1) / workDays));
  if (coversUnderRule(offDays, need, lo, rule)) return lo;
  Count hi = lo;
  for (;;) {  // lo does not cover
    if (hi >= kRunSearchLimit) return std::nullopt;
    hi = std::min<Count>(kRunSearchLimit, hi * 2);
    if (coversUnderRule(offDays, need, hi, rule)) break;
    lo = hi;
  }
  while (hi - lo > 1) {
    const Count mid = lo + (hi - lo) / 2;
    if (coversUnderRule(offDays, need, mid, rule)) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  return hi;
}

// The ranked program as a pattern program, solved by solvePatternProgram.
void settleByProgram(const ranked::RankedProgram& ranks, const face::RightHandSide& b, Cover& c) {
  const std::optional<ProgramSolution> s = solvePatternProgram(ranked::patternProgramOf(ranks, b));
  if (!s) throw InternalError("no assignment of the fewest covering runs");
  c.best.patternCount = s->count;
  c.byBranchAndBound = s->method == ProgramMethod::BranchAndBound;
  c.best.splitRuns = static_cast<Count>(s->value[0]);
  c.best.splitCount2 = static_cast<Count>(s->value[1]);
}

}  // namespace

// With N fixed, the assignment is the ranked program over the patterns
// (ranked_programs.h): at most N - need_d runs off on each day, N runs in
// all, at least k with the weekend off, the split runs ranked first, the
// second class next and the weekend-off runs, the most of them, last. Most
// weeks are settled on its optimal face (optimal_face.h); the others by
// solvePatternProgram (the relaxation in whole numbers; the branch and bound
// only for what it leaves fractional). The days off per day are then the
// assignment's own, chosen where the need leaves slack.
Cover fullCover(int offDaysPerRun, const Week& need, const WeekendRule& rule) {
  Cover c;
  for (Count n : need) {
    if (n < 0) throw InternalError("a negative need in a week");
  }
  const std::optional<Count> runs = fewestRuns(offDaysPerRun, need, rule);
  if (!runs) {
    c.exists = false;
    return c;
  }
  const Count N = *runs;
  c.runCount = N;
  c.weekendsNeeded = weekendRunsNeeded(rule, N);
  if (N > 0) {
    const ranked::RankedProgram& ranks = ranked::rankedProgram(
        offDaysPerRun,
        c.weekendsNeeded > 0 ? ranked::ProgramKind::CoverWithWeekends : ranked::ProgramKind::Cover);
    face::RightHandSide b{};
    for (std::size_t d = 0; d < 7; ++d) b[d] = N - need[d];
    b[ranked::kRunsRow] = N;
    b[ranked::kWeekendRow] = c.weekendsNeeded;
    if (const std::optional<face::Settled> s = face::settle(ranks, b)) {
      c.best.patternCount = s->count;
      c.best.splitRuns = static_cast<Count>(s->value[0]);
      c.best.splitCount2 = static_cast<Count>(s->value[1]);
    } else {
      settleByProgram(ranks, b, c);
    }
    const auto patterns = static_cast<std::size_t>(ranks.patterns);
    for (std::size_t j = 0; j < patterns; ++j) {
      for (std::size_t d = 0; d < 7; ++d)
        c.offByDay[d] += ranks.column[j][d] * c.best.patternCount[j];
    }
  }
  for (std::size_t d = 0; d < 7; ++d) c.spare[d] = N - c.offByDay[d] - need[d];
  c.weekendsOff = weekendsOffOf(offDaysPerRun, c.best.patternCount);
  return c;
}

}  // namespace planning
