#include "planning/weekend_best.h"

#include <algorithm>
#include <optional>

#include "core/fault.h"
#include "core/pattern_codes.h"
#include "planning/pattern_counts.h"
#include "planning/pattern_program.h"

namespace {

using pattern_codes::Split;

constexpr int kSaturday = 5, kSunday = 6;  // places in offByDay

Count runCountOf(int offDays, const std::array<Count, 7>& off) {
  long total = 0;
  for (Count c : off) total += c;
  return static_cast<Count>(total / offDays);
}

// The place of a code in pattern_codes::all(offDays).
std::size_t placeOf(int offDays, int code) {
  const auto codes = pattern_codes::all(offDays);
  const auto it = std::find(codes.begin(), codes.end(), code);
  if (it == codes.end()) throw InternalError("no such pattern code");
  return static_cast<std::size_t>(it - codes.begin());
}

// The program of the counts: one equation per day, at least `needed` runs with
// the weekend off (row 7), and the split runs ranked first; the second class
// next when `second` is asked.
PatternProgram countsProgram(int offDays, const std::array<Count, 7>& off, Count needed, bool second) {
  PatternProgram p(offDays);
  const auto codes = pattern_codes::all(offDays);
  for (int d = 0; d < 7; ++d) {
    PatternRow& row = p.addRow(RowSense::Equal, off[static_cast<std::size_t>(d)]);
    for (std::size_t j = 0; j < codes.size(); ++j) row[j] = pattern_codes::holdsDay(codes[j], d + 1) ? 1 : 0;
  }
  PatternRow& weekend = p.addRow(RowSense::AtLeast, needed);
  for (std::size_t j = 0; j < codes.size(); ++j) weekend[j] = pattern_codes::weekendOff(codes[j]) ? 1 : 0;
  PatternRow& split = p.addLevel();
  for (std::size_t j = 0; j < codes.size(); ++j) {
    split[j] = pattern_codes::splitOf(codes[j], offDays) != Split::None ? 1 : 0;
  }
  if (second) {
    PatternRow& s = p.addLevel();
    for (std::size_t j = 0; j < codes.size(); ++j) {
      s[j] = pattern_codes::splitOf(codes[j], offDays) == Split::Second ? 1 : 0;
    }
  }
  return p;
}

BestAssignment assignmentOf(int offDays, const PatternCounts& counts) {
  BestAssignment a;
  a.patternCount = counts;
  const auto codes = pattern_codes::all(offDays);
  for (std::size_t j = 0; j < codes.size(); ++j) {
    const Split s = pattern_codes::splitOf(codes[j], offDays);
    if (s != Split::None) a.splitRuns += counts[j];
    if (s == Split::Second) a.splitCount2 += counts[j];
  }
  return a;
}

// Two days off. The one weekend-off pattern is 67, whose days are
// neighbours: it is neither split nor of the second class. Any assignment
// with at least W runs of 67 is W runs of 67 and an assignment of the rest
// (the counts less W on Sa and Su, W runs fewer), and the other way round,
// with the same split runs and second class. So the best with at least W is
// W runs of 67 and the plain best of the rest, exactly.
BestAssignment twoDaysOff(const std::array<Count, 7>& off, Count needed) {
  std::array<Count, 7> rest = off;
  rest[kSaturday] -= needed;
  rest[kSunday] -= needed;
  BestAssignment best = bestAssignment(2, rest);
  best.patternCount[placeOf(2, 67)] += needed;
  return best;
}

}  // namespace

Count weekendRunsNeeded(const WeekendRule& rule, Count runCount) {
  if (!rule.given()) return 0;
  const long product = static_cast<long>(rule.weekends) * runCount;
  return static_cast<Count>((product + rule.weeks - 1) / rule.weeks);
}

// Two days off: k runs of 67 leave n - k runs for the other days off, which
// lay out (as the engine lays out days off: in day order, run i taking every
// (n-k)-th slot) exactly when no day is left more than n - k times; so the
// most is min(Sa, Su, n - the most of Mo..Fr).
//
// Three days off: k weekend-off runs {Sa, Su, t}, t_d of them with third day
// d (Mo..Fr, sum k, t_d <= off_d), leave n - k runs that lay out exactly when
// no day is left more than n - k times: Sa and Su never are (off <= n), Mo..Fr
// when t_d >= off_d - (n - k). Such t exist exactly when
//   phi(k) = sum over Mo..Fr of max(0, off_d - (n - k)) - k <= 0
// (the weekdays hold at least 3n - Sa - Su >= n >= k days off, so the t_d <=
// off_d leave room). phi is convex with phi(0) = 0, so the k that qualify
// form an interval from 0: the most is the largest k <= min(Sa, Su) with
// phi(k) <= 0, found by halving.
Count mostWeekendsOff(int offDaysPerRun, const std::array<Count, 7>& off) {
  const Count n = runCountOf(offDaysPerRun, off);
  const Count top = std::min(off[kSaturday], off[kSunday]);
  if (offDaysPerRun == 2) {
    Count weekday = 0;
    for (int d = 0; d < 5; ++d) weekday = std::max(weekday, off[static_cast<std::size_t>(d)]);
    return std::max<Count>(0, std::min(top, n - weekday));
  }
  const auto fits = [&](Count k) {
    long over = 0;
    for (int d = 0; d < 5; ++d) over += std::max<long>(0, off[static_cast<std::size_t>(d)] - (n - k));
    return over <= k;
  };
  Count lo = 0, hi = top;  // fits(lo); the answer is in lo..hi
  while (lo < hi) {
    const Count mid = lo + (hi - lo + 1) / 2;
    if (fits(mid)) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return lo;
}

// Three days off. The weekend-off patterns are 167 and 567 (consecutive) and
// 267, 367, 467 (2-1 splits), so the weekend rule does not reduce to the
// plain best; the integer program over the 35 patterns (an equation per day,
// a row for at least W weekend-off runs, the split runs ranked first and the
// second class next) is solved by solvePatternProgram: its relaxation by the
// simplex in whole numbers, and a whole optimal vertex is optimal for the
// whole numbers too (every whole assignment is a point of the relaxation,
// and none is better than its optimum, at either rank). A vertex that is
// not whole has its first fractional least value rounded up and held, and is
// solved again (no whole assignment does better than that rounding); only
// what stays fractional after that goes to CBC. Before any of it: the plain
// best, when it already has W weekend-off runs, is the answer (no assignment
// ranks above it, with or without the rule).
WeekendBest weekendBest(int offDaysPerRun, const std::array<Count, 7>& offByDay, Count needed,
                        const BestAssignment& plain) {
  WeekendBest b;
  b.needed = needed;
  b.most = mostWeekendsOff(offDaysPerRun, offByDay);
  b.reached = needed <= b.most;
  if (!b.reached) return b;
  const Count plainWeekends = weekendsOffOf(offDaysPerRun, plain.patternCount);
  if (plainWeekends >= needed) {
    b.best = plain;
  } else if (offDaysPerRun == 2) {
    b.best = twoDaysOff(offByDay, needed);
  } else {
    const std::optional<ProgramSolution> s =
        solvePatternProgram(countsProgram(offDaysPerRun, offByDay, needed, true));
    if (!s) throw InternalError("no assignment has the weekend-off runs that the counts allow");
    b.best = assignmentOf(offDaysPerRun, s->count);
    b.byBranchAndBound = s->method == ProgramMethod::BranchAndBound;
  }
  b.weekendsOff = weekendsOffOf(offDaysPerRun, b.best.patternCount);
  return b;
}

Count WeekendTradeOff::splitRunsAt(Count w) const {
  if (corners.empty() || w < corners.front().weekendsOff || w > corners.back().weekendsOff) {
    throw InternalError("a weekend count outside the trade-off");
  }
  std::size_t i = 0;
  while (i + 1 < corners.size() && corners[i + 1].weekendsOff <= w) ++i;
  if (i + 1 == corners.size()) return corners[i].splitRuns;
  const TradeOffPoint a = corners[i], c = corners[i + 1];
  const long rise = static_cast<long>(c.splitRuns - a.splitRuns) * (w - a.weekendsOff);
  return static_cast<Count>(a.splitRuns + rise / (c.weekendsOff - a.weekendsOff));
}

namespace {

// Keeps the corners of points given in ascending w: a point on the line
// through the last two kept ones replaces the last.
void addPoint(std::vector<TradeOffPoint>& corners, TradeOffPoint p) {
  const std::size_t n = corners.size();
  if (n >= 2) {
    const TradeOffPoint a = corners[n - 2], b = corners[n - 1];
    const long left = static_cast<long>(b.splitRuns - a.splitRuns) * (p.weekendsOff - b.weekendsOff);
    const long right = static_cast<long>(p.splitRuns - b.splitRuns) * (b.weekendsOff - a.weekendsOff);
    if (left == right) {
      corners[n - 1] = p;
      return;
    }
  }
  corners.push_back(p);
}

}  // namespace

// Each w is the program of weekendBest with the split runs alone ranked. Its
// relaxation at w is solved by the simplex in whole numbers; when the optimal
// vertex is whole, the same basis stays optimal as the right-hand side w of
// the weekend row grows (the reduced costs do not depend on it) for as long
// as it stays feasible, and the vertex moves by a fixed column per step: when
// that column is whole too, every vertex on the way is whole, so optimal for
// whole numbers, and the fewest split runs grow by a fixed whole number per
// step. One solve covers that stretch; the next starts past its end. A w
// whose vertex or column is not whole is solved on its own
// (solvePatternProgram, exact, CBC for what the relaxation leaves).
WeekendTradeOff weekendTradeOff(int offDaysPerRun, const std::array<Count, 7>& offByDay, Count from) {
  constexpr int kWeekendRow = 7;
  WeekendTradeOff t;
  const Count most = mostWeekendsOff(offDaysPerRun, offByDay);
  if (from > most) throw InternalError("a trade-off from beyond the most weekend-off runs");
  PatternProgram p = countsProgram(offDaysPerRun, offByDay, from, false);
  ExactSimplex simplex;
  for (Count w = from; w <= most;) {
    p.rows[kWeekendRow].rhs = w;
    if (simplex.solve(p) == ExactSimplex::Status::Optimal && simplex.whole()) {
      const auto split = static_cast<Count>(simplex.levelNumerator(0) / simplex.denominator());
      const ExactSimplex::Ray ray = simplex.alongRow(kWeekendRow);
      addPoint(t.corners, {w, split});
      if (ray.whole) {
        const long room = most - w;
        const long steps = ray.steps < 0 ? room : std::min(ray.steps, room);
        if (steps > 0) {
          const auto end = static_cast<Count>(w + steps);
          addPoint(t.corners, {end, static_cast<Count>(split + steps * ray.perStep[0])});
        }
        w = static_cast<Count>(w + steps + 1);
      } else {
        ++w;
      }
      continue;
    }
    const std::optional<ProgramSolution> s = solvePatternProgram(p);
    if (!s) throw InternalError("no assignment has the weekend-off runs that the counts allow");
    addPoint(t.corners, {w, static_cast<Count>(s->value[0])});
    ++w;
  }
  return t;
}
