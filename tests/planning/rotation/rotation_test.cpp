#include "planning/rotation/rotation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "core/fault.h"
#include "core/pattern_codes.h"
#include "planning/assignment/best_assignment.h"
#include "planning/week/week_calculator.h"
#include "support/plan_fixture.h"

namespace planning {

namespace {

// The rotation with the work-stretch limit as its only rule.
Rotation rotateWithin(int offDays, std::span<const Count> lineCount, int limit) {
  return rotate(offDays, lineCount, withWorkStretchLimit(kDefaultRules, limit));
}

// The oracle's own reading of a line: its seven days, true for a work day.
std::array<bool, 7> workDays(int code) {
  std::array<bool, 7> work{};
  work.fill(true);
  for (int c = code; c > 0; c /= 10) work[c % 10 - 1] = false;
  return work;
}

// The longest run of work days in the cycle, found by walking its days twice
// round, day by day.
int walkedLongestStretch(const std::vector<int>& codes) {
  int longest = 0, run = 0;
  for (int lap = 0; lap < 2; ++lap) {
    for (int code : codes) {
      for (bool work : workDays(code)) {
        run = work ? run + 1 : 0;
        longest = std::max(longest, run);
      }
    }
  }
  return longest;
}

// The longest stretch of two weeks laid side by side, walked day by day.
int pairStretch(int a, int b) {
  int longest = 0, run = 0;
  for (int code : {a, b}) {
    for (bool work : workDays(code)) {
      run = work ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  }
  return longest;
}

std::vector<int> linesOf(int offDays, const std::vector<Count>& lineCount) {
  const auto codes = pattern_codes::all(offDays);
  std::vector<int> lines;
  for (std::size_t i = 0; i < codes.size(); ++i) lines.insert(lines.end(), lineCount[i], codes[i]);
  return lines;
}

// The smallest longest stretch over every distinct cyclic order of the lines
// (the first line kept in place, the others in every distinct order).
int bruteForceSmallest(std::vector<int> lines) {
  if (lines.empty()) return 0;
  std::sort(lines.begin(), lines.end());
  std::map<std::pair<int, int>, int> pair;
  for (int a : lines) {
    for (int b : lines) pair[{a, b}] = pairStretch(a, b);
  }
  int smallest = 100;
  do {
    int longest = 0;
    for (std::size_t i = 0; i < lines.size() && longest < smallest; ++i) {
      longest = std::max(longest, pair[{lines[i], lines[(i + 1) % lines.size()]}]);
    }
    smallest = std::min(smallest, longest);
  } while (std::next_permutation(lines.begin() + 1, lines.end()));
  return smallest;
}

// Checks everything a rotation claims about itself against the lines it was
// given and the oracle's walk.
void checkRotation(int offDays, const std::vector<Count>& lineCount, int limit, const Rotation& r) {
  std::vector<int> given = linesOf(offDays, lineCount), ordered = r.codes;
  std::sort(given.begin(), given.end());
  std::sort(ordered.begin(), ordered.end());
  ASSERT_EQ(ordered, given) << "the cycle holds every line once";
  EXPECT_EQ(r.figures.longestWork, walkedLongestStretch(r.codes));
  EXPECT_EQ(r.feasible(), r.smallestMaxWorkDays <= limit);
  if (r.feasible()) {
    EXPECT_LE(r.figures.longestWork, limit);
  } else {
    EXPECT_EQ(r.figures.longestWork, r.smallestMaxWorkDays);
  }
  EXPECT_LE(r.smallestMaxWorkDays, r.figures.longestWork);

  std::vector<int> weekend;
  for (std::size_t i = 0; i < r.codes.size(); ++i) {
    const auto work = workDays(r.codes[i]);
    if (!work[5] && !work[6]) weekend.push_back(static_cast<int>(i) + 1);
  }
  EXPECT_EQ(r.weekendLines, weekend);
  int gap = 0;  // walked: weeks from each weekend-off line to the next one
  for (std::size_t i = 0; i < weekend.size(); ++i) {
    int weeks = 1;
    while (!pattern_codes::weekendOff(r.codes[(weekend[i] - 1 + weeks) % r.codes.size()])) ++weeks;
    gap = std::max(gap, weeks);
  }
  EXPECT_EQ(r.largestWeekendGap, gap);
}

std::vector<Count> countsOf(int offDays, const std::map<int, Count>& lines) {
  const auto codes = pattern_codes::all(offDays);
  std::vector<Count> counts(codes.size());
  for (const auto& [code, n] : lines) {
    counts[static_cast<std::size_t>(std::find(codes.begin(), codes.end(), code) - codes.begin())] =
        n;
  }
  return counts;
}

// The oracle's reading of a line's two ends: its work days before its first
// day off and after its last, and whether Sa and Su are both off.
struct Ends {
  int head = 0;
  int tail = 0;
  bool weekend = false;
};

Ends endsOf(int code) {
  const auto work = workDays(code);
  Ends ends;
  while (ends.head < 7 && work[static_cast<std::size_t>(ends.head)]) ++ends.head;
  while (ends.tail < 7 && work[static_cast<std::size_t>(6 - ends.tail)]) ++ends.tail;
  ends.weekend = !work[5] && !work[6];
  return ends;
}

// The largest gap between weekend-off lines of a cycle, walked.
int walkedWeekendGap(const std::vector<int>& codes) {
  int gap = 0;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (!endsOf(codes[i]).weekend) continue;
    int weeks = 1;
    while (!endsOf(codes[(i + weeks) % codes.size()]).weekend) ++weeks;
    gap = std::max(gap, weeks);
  }
  return gap;
}

// A gap that every order of the lines within the limit has at least, from
// three facts about any such cycle (w weekend-off lines among n; line a may
// come before line b when tail(a) + head(b) <= limit):
// - the w gaps add up to n;
// - a gap longer than one week holds other lines only, the last of which
//   comes before a weekend-off line; so there are at most as many such gaps
//   as pairs (other line, weekend-off line that it may come before) with no
//   line in two pairs, and the other lines fill them;
// - for a tail x, a run of consecutive lines with tails of x or more (other
//   lines all) ends before a line that may follow a tail of x and has a
//   shorter tail. When that line is an other line c, its gap also holds the
//   lines that lead from its tail to a weekend-off line, as many as the
//   fewest that could (chain, counted over the kinds); so with a largest gap
//   G such a run has at most G - 2 - chain(tail(c)) lines, or G - 1 when a
//   weekend-off line follows it, and every line with a tail of x or more is
//   in one run.
// Zero without weekend-off lines.
int leastWeekendGap(const std::vector<int>& codes, int limit) {
  std::map<int, Count> kinds;
  for (int code : codes) kinds[code] += 1;
  std::vector<std::pair<Ends, Count>> others, weekends;
  long n = 0, w = 0;
  for (const auto& [code, count] : kinds) {
    const Ends ends = endsOf(code);
    (ends.weekend ? weekends : others).emplace_back(ends, count);
    n += count;
    w += ends.weekend ? count : 0;
  }
  if (w == 0) return 0;
  if (w == n) return 1;
  const auto ceilDiv = [](long a, long b) { return (a + b - 1) / b; };
  const auto limitOf = [limit](const Ends& e) {
    return limit - e.head;
  };  // the longest tail it may follow
  long least = ceilDiv(n, w);

  // Pairs, the weekend-off lines that may follow the shortest tails first.
  std::vector<int> before, after;
  for (const auto& [e, count] : weekends) before.insert(before.end(), count, limitOf(e));
  for (const auto& [e, count] : others) after.insert(after.end(), count, e.tail);
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  long pairs = 0, free = 0;
  std::size_t next = 0;
  for (int s : before) {
    for (; next < after.size() && after[next] <= s; ++next) ++free;
    if (free > 0) --free, ++pairs;
  }
  if (pairs > 0) least = std::max(least, ceilDiv(n - w, pairs) + 1);

  // chain[y]: the fewest other lines that lead from a tail of y to a tail
  // that some weekend-off line may follow.
  constexpr int kNone = 1 << 20;
  int widest = -100;
  for (const auto& [e, count] : weekends) widest = std::max(widest, limitOf(e));
  std::array<int, 8> chain{};
  for (int y = 0; y < 8; ++y) chain[static_cast<std::size_t>(y)] = y <= widest ? 0 : kNone;
  for (bool changed = true; changed;) {
    changed = false;
    for (int y = 0; y < 8; ++y) {
      for (const auto& [e, count] : others) {
        const int via = chain[static_cast<std::size_t>(e.tail)] + 1;
        if (limitOf(e) >= y && via < chain[static_cast<std::size_t>(y)]) {
          chain[static_cast<std::size_t>(y)] = via;
          changed = true;
        }
      }
    }
  }
  for (int x = 1; x < 8; ++x) {
    long runLines = 0, endedByWeekend = 0;
    for (const auto& [e, count] : others) runLines += e.tail >= x ? count : 0;
    for (const auto& [e, count] : weekends) endedByWeekend += limitOf(e) >= x ? count : 0;
    if (runLines == 0) continue;
    const auto holds = [&](long gap) {
      long room = endedByWeekend * (gap - 1);
      for (const auto& [e, count] : others) {
        if (e.tail < x && limitOf(e) >= x) {
          room += count * std::max(0L, gap - 2 - chain[static_cast<std::size_t>(e.tail)]);
        }
      }
      return room >= runLines;
    };
    long low = 1, high = n;  // a gap of n holds them all
    while (low < high) {
      const long mid = (low + high) / 2;
      holds(mid) ? high = mid : low = mid + 1;
    }
    least = std::max(least, low);
  }
  return static_cast<int>(least);
}

// The least largest gap between weekend-off lines over every distinct order
// of the lines within the limit (the first line kept in place); 0 without
// weekend-off lines.
int bruteForceLeastGap(std::vector<int> lines, int limit) {
  std::sort(lines.begin(), lines.end());
  int least = 1 << 20;
  do {
    bool within = true;
    for (std::size_t i = 0; i < lines.size() && within; ++i) {
      within = pairStretch(lines[i], lines[(i + 1) % lines.size()]) <= limit;
    }
    if (within) least = std::min(least, walkedWeekendGap(lines));
  } while (std::next_permutation(lines.begin() + 1, lines.end()));
  return least;
}

class Exact : public testing::TestWithParam<int> {};

// For every set of up to nine lines tried, the smallest limit is the one that
// trying every order finds.
TEST_P(Exact, MatchesTryingEveryOrder) {
  const int offDays = GetParam();
  const std::size_t kinds = pattern_codes::all(offDays).size();
  std::mt19937 rng(1234u + static_cast<unsigned>(offDays));
  std::uniform_int_distribution<int> size(1, 9), limit(1, 13);
  int infeasible = 0;
  for (int i = 0; i < 300; ++i) {
    // A few kinds only, so that lines repeat as in real weeks.
    std::vector<Count> counts(kinds);
    std::uniform_int_distribution<std::size_t> kind(0, kinds - 1);
    const std::size_t few = 1 + rng() % 6;
    std::vector<std::size_t> chosen;
    for (std::size_t k = 0; k < few; ++k) chosen.push_back(kind(rng));
    const int n = size(rng);
    for (int l = 0; l < n; ++l) counts[chosen[rng() % chosen.size()]] += 1;

    const int k = limit(rng);
    const Rotation r = rotateWithin(offDays, counts, k);
    const int expected = bruteForceSmallest(linesOf(offDays, counts));
    EXPECT_EQ(r.smallestMaxWorkDays, expected) << testing::PrintToString(linesOf(offDays, counts));
    EXPECT_EQ(r.feasible(), expected <= k);
    checkRotation(offDays, counts, k, r);
    infeasible += r.feasible() ? 0 : 1;
  }
  EXPECT_GT(infeasible, 0);
}

// The same on the lines of small weeks as the exchanges and the best
// assignment leave them.
TEST_P(Exact, MatchesTryingEveryOrderOnSmallWeeks) {
  const int offDays = GetParam();
  const Variant& v = variantOf(7 - offDays);
  WeekCalculator calc(v.engine);
  std::mt19937 rng(77u + static_cast<unsigned>(offDays));
  std::uniform_int_distribution<Count> day(0, 6);
  int tried = 0;
  while (tried < 60) {
    Week week{};
    for (Count& d : week) d = day(rng);
    const CalcState& s = calc.calculate(week);
    if (s.runCount < 1 || s.runCount > 9) continue;
    ++tried;
    const std::vector<Count> exchanged = exchangedLines(s, offDays);
    const BestAssignment best = bestAssignment(offDays, offByDayOf(s));
    const std::vector<Count> bestLines(best.patternCount.begin(),
                                       best.patternCount.begin() + exchanged.size());
    for (const std::vector<Count>& counts : {exchanged, bestLines}) {
      const Rotation r = rotateWithin(offDays, counts, 6);
      EXPECT_EQ(r.smallestMaxWorkDays, bruteForceSmallest(linesOf(offDays, counts)))
          << testing::PrintToString(week);
      checkRotation(offDays, counts, 6, r);
    }
  }
}

// On sets of up to nine lines with weekend-off lines among them: no order
// within the limit has a smaller largest gap than the least gap worked out
// for them, and the rotation's gap is the smallest there is, all but rarely,
// and then a week more at most.
TEST_P(Exact, WeekendGapAgainstTryingEveryOrder) {
  const int offDays = GetParam();
  const auto codes = pattern_codes::all(offDays);
  std::size_t weekendKind = 0;
  while (!endsOf(codes[weekendKind]).weekend) ++weekendKind;
  std::mt19937 rng(4321u + static_cast<unsigned>(offDays));
  std::uniform_int_distribution<int> size(2, 9), limit(3, 10);
  std::uniform_int_distribution<std::size_t> kind(0, codes.size() - 1);
  int tried = 0, smallest = 0, reached = 0;
  while (tried < 300) {
    std::vector<Count> counts(codes.size());
    std::vector<std::size_t> chosen{weekendKind};
    for (std::size_t k = 1 + rng() % 5; k > 0; --k) chosen.push_back(kind(rng));
    for (int l = size(rng); l > 0; --l) counts[chosen[rng() % chosen.size()]] += 1;
    const int k = limit(rng);
    const Rotation r = rotateWithin(offDays, counts, k);
    if (r.weekendLines.empty()) continue;
    ++tried;
    const std::vector<int> lines = linesOf(offDays, counts);
    const int within = std::max(k, r.smallestMaxWorkDays);
    const int least = bruteForceLeastGap(lines, within);
    const int bound = leastWeekendGap(lines, within);
    EXPECT_LE(bound, least) << testing::PrintToString(lines) << " within " << within;
    EXPECT_GE(r.largestWeekendGap, least);
    EXPECT_LE(r.largestWeekendGap, least + 1) << testing::PrintToString(lines);
    smallest += r.largestWeekendGap == least ? 1 : 0;
    reached += bound == least ? 1 : 0;
  }
  EXPECT_GE(smallest, 294) << "of 300";
  EXPECT_GE(reached, 285) << "of 300: the least gap is seldom short of the best order";
}

INSTANTIATE_TEST_SUITE_P(BothVariants, Exact, testing::Values(3, 2));

class GeneratedWeeks : public testing::TestWithParam<int> {};

// Weeks of every size: the cycle is a permutation of the week's lines, within
// the limit whenever an order within it exists, and the same on every call.
TEST_P(GeneratedWeeks, GiveValidCycles) {
  const Variant& v = variantOf(GetParam());
  WeekCalculator calc(v.engine);
  std::mt19937 rng(31u + static_cast<unsigned>(GetParam()));
  for (int i = 0; i < 120; ++i) {
    const CalcState& s = calc.calculate(generatedWeek(rng, v.engine.weeklyLimit));
    const std::vector<Count> counts = exchangedLines(s, v.engine.offDaysPerRun);
    const int limit = 4 + i % 6;
    const Rotation r = rotateWithin(v.engine.offDaysPerRun, counts, limit);
    checkRotation(v.engine.offDaysPerRun, counts, limit, r);
    if (i % 10 == 0) {
      EXPECT_EQ(rotateWithin(v.engine.offDaysPerRun, counts, limit).codes, r.codes);
    }
    // A cycle within one day less than the smallest limit does not exist.
    if (r.smallestMaxWorkDays > 1) {
      EXPECT_FALSE(
          rotateWithin(v.engine.offDaysPerRun, counts, r.smallestMaxWorkDays - 1).feasible());
    }
  }
}

// The weekend-off lines of weeks of every size are spread as far as the
// lines allow, or a week short of it: the largest gap is never below the
// least gap worked out for the lines, and at most one week above it, mostly
// not at all.
TEST_P(GeneratedWeeks, SpreadTheWeekendOffLinesNearTheLeastGap) {
  const Variant& v = variantOf(GetParam());
  WeekCalculator calc(v.engine);
  std::mt19937 rng(57u + static_cast<unsigned>(GetParam()));
  int spread = 0, atLeast = 0;
  for (int i = 0; i < 400; ++i) {
    const CalcState& s = calc.calculate(generatedWeek(rng, v.engine.weeklyLimit));
    const std::vector<Count> counts = exchangedLines(s, v.engine.offDaysPerRun);
    const int limit = 4 + i % 6;
    const Rotation r = rotateWithin(v.engine.offDaysPerRun, counts, limit);
    if (r.weekendLines.empty()) continue;
    ++spread;
    const int least = leastWeekendGap(r.codes, std::max(limit, r.smallestMaxWorkDays));
    EXPECT_EQ(r.largestWeekendGap, walkedWeekendGap(r.codes));
    EXPECT_GE(r.largestWeekendGap, least);
    EXPECT_LE(r.largestWeekendGap, least + 1) << "week " << i;
    atLeast += r.largestWeekendGap == least ? 1 : 0;
  }
  EXPECT_GT(spread, 100);
  EXPECT_GE(atLeast * 50, spread * 49) << atLeast << " of " << spread << " at the least gap";
}

INSTANTIATE_TEST_SUITE_P(BothVariants, GeneratedWeeks, testing::Values(4, 5));

struct HandCase {
  const char* what;
  int offDays;
  std::map<int, Count> lines;
  int limit;
  bool feasible;
  int smallest;
  int largestWeekendGap;  // at most; the spread need not be the best there is
};

void PrintTo(const HandCase& c, std::ostream* os) {
  *os << c.what;
}

class HandPicked : public testing::TestWithParam<HandCase> {};

TEST_P(HandPicked, GiveTheKnownAnswer) {
  const HandCase& c = GetParam();
  const std::vector<Count> counts = countsOf(c.offDays, c.lines);
  const Rotation r = rotateWithin(c.offDays, counts, c.limit);
  EXPECT_EQ(r.feasible(), c.feasible);
  EXPECT_EQ(r.smallestMaxWorkDays, c.smallest);
  EXPECT_LE(r.largestWeekendGap, c.largestWeekendGap);
  checkRotation(c.offDays, counts, c.limit, r);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HandPicked,
    testing::Values(
        // Sa/Su off every week: Mo..Fr, then the weekend, in every week.
        HandCase{"all lines alike, 5-day", 2, {{67, 12}}, 6, true, 5, 1},
        // Mo/We/Fr off: Tu, Th, then Sa Su of one week and Mo off in the next.
        HandCase{"all lines alike, 4-day", 3, {{135, 7}}, 6, true, 2, 0},
        // Some Mo/Tu-off line must be followed by a Sa/Su-off line at least
        // once: We..Su, then Mo..Fr, ten days.
        HandCase{"Mo/Tu and Sa/Su off only", 2, {{12, 3}, {67, 3}}, 6, false, 10, 2},
        HandCase{"Mo/Tu and Sa/Su off only, limit met", 2, {{12, 3}, {67, 3}}, 10, true, 10, 2},
        // The Mo/Su-off line (Tu..Sa inside it) leads out of the Mo/Tu-off
        // lines; a Sa/Su-off line may follow only it or another Sa/Su-off
        // line, so the two of them stand together.
        HandCase{"a bridge line", 2, {{12, 2}, {17, 1}, {67, 2}}, 6, true, 5, 4},
        // Mo/We/Fr off ends on Sa Su, Tu/Th/Sa off begins with Mo: going from
        // the one kind to the other once takes three days.
        HandCase{"limit 1", 3, {{135, 2}, {246, 2}}, 1, false, 3, 0},
        HandCase{"limit 1, 5-day", 2, {{17, 3}}, 1, false, 5, 0},
        // Mo/Tu/We off ends on Th..Su: leaving those lines takes Mo Tu of a
        // We/Th/Fr-off line (six days), which Fr/Sa/Su-off lines follow.
        HandCase{"consecutive days off", 3, {{123, 2}, {567, 2}, {345, 1}}, 6, true, 6, 4},
        HandCase{"no lines", 3, {}, 6, true, 0, 0},
        // Only a line with Sa or Su off may come before a Sa/Su-off line,
        // and only a line with Mo or Tu off after a Mo/Tu-off line: of
        // those, other than more Mo/Tu-off lines, only the Mo/Sa-off lines.
        // So the Mo/Tu-off lines stand in four runs at most, five to a run
        // at the least, each with a Mo/Sa-off line after it: seven weeks
        // from one Sa/Su-off line to the next there. The Fr/Sa-off lines
        // fill the other gaps.
        HandCase{"Mo/Tu-off lines led out by few",
                 2,
                 {{12, 20}, {16, 4}, {56, 10}, {67, 10}},
                 6,
                 true,
                 6,
                 7},
        // The same at the largest size: after a line that works Fr, Sa and
        // Su (5,565 of them, Mo/Tu, Tu/We or Tu/Th off) may come only a line
        // with at most three work days before its days off, and of those
        // only the Tu/Fr- and Tu/Sa-off lines (203) work fewer days after
        // them. So those lines stand in runs of 28 at the least, each with
        // such a line after it: 30 weeks between two Sa/Su-off lines there.
        HandCase{"Mo/Tu-off lines led out by few, largest week",
                 2,
                 {{12, 3017}, {23, 723}, {24, 1825}, {25, 115}, {26, 88}, {56, 1060}, {67, 1363}},
                 6,
                 true,
                 6,
                 30}));

TEST(HandPicked, NoFullWeekRunsGiveAnEmptyCycle) {
  const Variant& v = variantOf(4);
  WeekCalculator calc(v.engine);
  const CalcState& s = calc.calculate({3, 0, 0, 0, 0, 0, 0});
  ASSERT_EQ(s.runCount, 0);
  const std::vector<Count> counts = exchangedLines(s, 3);
  const Rotation r = rotateWithin(3, counts, 6);
  EXPECT_TRUE(r.codes.empty());
  EXPECT_TRUE(r.feasible());
  EXPECT_EQ(r.figures.longestWork, 0);
  EXPECT_TRUE(r.weekendLines.empty());
  EXPECT_EQ(r.largestWeekendGap, 0);
}

// The weekend-off lines of a large week are spread round the cycle: no gap
// is more than twice as long as the least that the lines allow.
TEST(WeekendSpread, IsEvenOnLargeWeeks) {
  struct Case {
    int workDays;
    int leastGap;
  };
  // 4-day: 1100 lines, 600 of them weekend-off (Mo/Sa/Su and Fr/Sa/Su off):
  // two weeks at the least. 5-day: 880 lines, 380 of them Sa/Su off; only a
  // Mo/Su-off line (100 of them) or another Sa/Su-off line may come before
  // one of those, so there are at most 100 runs of them and the 500 other
  // lines make gaps of six weeks at the least.
  for (const Case c : {Case{4, 2}, Case{5, 6}}) {
    const Variant& v = variantOf(c.workDays);
    WeekCalculator calc(v.engine);
    const CalcState& s = calc.calculate({700, 700, 700, 700, 700, 500, 400});
    const std::vector<Count> counts = exchangedLines(s, v.engine.offDaysPerRun);
    const Rotation r = rotateWithin(v.engine.offDaysPerRun, counts, 6);
    ASSERT_TRUE(r.feasible());
    EXPECT_EQ(r.codes.size(), c.workDays == 4 ? 1100u : 880u);
    EXPECT_EQ(r.weekendLines.size(), c.workDays == 4 ? 600u : 380u);
    EXPECT_LE(r.largestWeekendGap, 2 * c.leastGap) << c.workDays << "-day";
  }
}

TEST(Rotation, NeedsALimitOfOneDayOrMore) {
  EXPECT_THROW(rotateWithin(2, std::vector<Count>(21, 1), 0), InternalError);
}

}  // namespace

}  // namespace planning
