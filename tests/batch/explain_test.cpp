/*
 * Compares the search for nearby weeks with fewer split runs against an exhaustive one, then
 * checks the texts and records made from its result. A week's calculated state gives its off days,
 * and their best assignment gives the fewest split runs the week allows; the search takes both,
 * with the split runs left by the exchanges, and fills an Explanation. bruteForce fills the same
 * structure from every candidate, so the two can be compared directly. Hand-built explanations
 * then pin the wording alone. Last, fixed weeks go through the program, whose report, json and csv
 * must agree with a direct call of the search.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "batch/formats/explain_text.h"
#include "output/makers_notice.h"
#include "planning/assignment/best_assignment.h"
#include "planning/week/nearest_weeks.h"
#include "planning/week/week_calculator.h"
#include "run_rotaplan.h"
#include "support/param_name.h"
#include "support/plan_fixture.h"
#include "support/same_explanation.h"

namespace batch {
namespace {

// Every week within `maxDistance` of the week, tried the long way: each
// candidate from the box of changes -maxDistance..maxDistance per day, worked
// out whole (with the exchanges) and given its best assignment; then the
// nearest weeks picked as the search documents it.
planning::Explanation bruteForce(const Variant& v, const Week& week, int maxDistance) {
  planning::WeekCalculator calc(v.engine);
  // s is read for the last time before the loop calls calculate again, so it does not matter here
  // whether the calculator reuses the state the reference stands for.
  const CalcState& s = calc.calculate(week);
  planning::Explanation e;
  e.splitRuns = exchangeSplitRuns(s, v);
  e.bestSplitRuns = planning::bestAssignment(v.engine.offDaysPerRun, offByDayOf(s)).splitRuns;
  // A week that can already do without split runs has nothing to gain from a change: the distances
  // and the alternatives keep their initial values.
  if (e.bestSplitRuns == 0) return e;
  // Indexed by the distance itself, hence the one extra slot; slot 0 stays empty because the
  // unchanged week is skipped below.
  std::vector<std::vector<planning::NearWeek>> atDistance(static_cast<std::size_t>(maxDistance) +
                                                          1);
  // Each day takes one of `side` changes, so the box holds side^7 candidates: 3^7 = 2187 for
  // distance 1, 5^7 = 78125 for distance 2. The cost grows fast, which is why the tests call this
  // with 1 or 2 only.
  const int side = 2 * maxDistance + 1;
  int boxSize = 1;
  for (int d = 0; d < 7; ++d) boxSize *= side;
  for (int box = 0; box < boxSize; ++box) {
    planning::NearWeek near;
    int distance = 0, rest = box;
    Count total = 0;
    // The box number is read as seven digits in base `side`, Monday lowest, each shifted down by
    // maxDistance. With maxDistance 2, box 0 is -2 on every day, at distance 14, and box 39062,
    // all digits 2, is the week itself, at distance 0.
    for (int d = 0; d < 7; ++d, rest /= side) {
      near.change[d] = rest % side - maxDistance;
      near.week[d] = week[d] + near.change[d];
      distance += std::abs(near.change[d]);
      total += near.week[d];
    }
    // The box reaches much farther than the distance allows, so most candidates drop out here,
    // before the costly calculation.
    if (distance == 0 || distance > maxDistance || total > v.engine.weeklyLimit) continue;
    if (std::any_of(near.week.begin(), near.week.end(), [](Count n) { return n < 0 || n > 9999; }))
      continue;
    const CalcState& c = calc.calculate(near.week);
    near.runCount = c.runCount;
    near.totalExtras = c.totalExtras;
    near.bestSplitRuns = planning::bestAssignment(v.engine.offDaysPerRun, offByDayOf(c)).splitRuns;
    // Only a strict gain over the week itself counts; a nearby week with as many split runs is no
    // alternative.
    if (near.bestSplitRuns < e.bestSplitRuns)
      atDistance[static_cast<std::size_t>(distance)].push_back(near);
  }
  // Distances are taken in rising order, and a farther one replaces the alternatives only if its
  // best week has strictly fewer split runs than the nearest found so far. Replacing overwrites
  // just the first alternativeCount entries: after three weeks at distance 1 and a single better
  // one at distance 2, entries 1 and 2 still hold the old weeks, so readers must stop at
  // alternativeCount.
  Count fewest = e.bestSplitRuns;
  for (int d = 1; d <= maxDistance; ++d) {
    e.searchedDistance = d;
    std::vector<planning::NearWeek>& weeks = atDistance[static_cast<std::size_t>(d)];
    // Equal split runs are ordered by the change, compared from Monday on, so -1 on Monday comes
    // before 0. No two candidates share a change, so the order is complete and the first three are
    // well defined.
    std::sort(weeks.begin(), weeks.end(),
              [](const planning::NearWeek& a, const planning::NearWeek& b) {
                return std::tie(a.bestSplitRuns, a.change) < std::tie(b.bestSplitRuns, b.change);
              });
    if (!weeks.empty() && weeks[0].bestSplitRuns < fewest) {
      fewest = weeks[0].bestSplitRuns;
      e.distance = d;
      e.alternativeCount = static_cast<int>(std::min<std::size_t>(3, weeks.size()));
      for (int i = 0; i < e.alternativeCount; ++i) e.alternatives[i] = weeks[i];
    }
    // Nothing beats zero, so the search ends here and searchedDistance stays at this distance
    // instead of maxDistance.
    if (fewest == 0) break;
  }
  return e;
}

// The split runs the search asks for are those of the best assignment.
TEST(FewestSplitRuns, AreThoseOfTheBestAssignment) {
  for (const int workDays : {4, 5}) {
    const Variant& v = variantOf(workDays);
    planning::WeekCalculator calc(v.engine);
    // A fixed seed for each variant, 9 for four days and 10 for five, repeats the same weeks on
    // every run.
    std::mt19937 rng(5u + static_cast<unsigned>(workDays));
    for (int i = 0; i < 200; ++i) {
      const CalcState& s = calc.calculate(generatedWeek(rng, v.engine.weeklyLimit));
      EXPECT_EQ(planning::fewestSplitRuns(v.engine.offDaysPerRun, offByDayOf(s)),
                planning::bestAssignment(v.engine.offDaysPerRun, offByDayOf(s)).splitRuns);
    }
  }
}

// The parameter is the number of work days, which picks the variant.
class NearestWeeksSearch : public testing::TestWithParam<int> {};

TEST_P(NearestWeeksSearch, MatchesTryingEveryWeekNearBy) {
  const Variant& v = variantOf(GetParam());
  planning::WeekCalculator calc(v.engine);
  planning::NearestWeeks nearest(v.engine);
  std::mt19937 rng(31u + static_cast<unsigned>(GetParam()));
  std::uniform_int_distribution<Count> day(0, 14);
  int withSplits = 0, found = 0;
  for (int i = 0; i < 30; ++i) {
    Week week{};
    for (Count& n : week) n = day(rng);
    // A day at 0 has candidates at -1 and below, which both searches must reject.
    if (i % 5 == 0) week[6] = 0;  // some weeks at the edge of the day range
    // Every third week searches distance 1 only, which covers the smaller limit.
    const int maxDistance = i % 3 == 0 ? 1 : 2;
    const CalcState& s = calc.calculate(week);
    const Count bestSplit =
        planning::bestAssignment(v.engine.offDaysPerRun, offByDayOf(s)).splitRuns;
    const planning::Explanation got =
        nearest.explain(s, exchangeSplitRuns(s, v), bestSplit, maxDistance);
    expectSameExplanation(got, bruteForce(v, week, maxDistance),
                          testing::PrintToString(week) + " within " + std::to_string(maxDistance));
    if (bestSplit > 0) ++withSplits;
    if (got.alternativeCount > 0) ++found;
  }
  // Without these floors the test could pass on weeks that have no split runs to explain, where
  // both sides return early.
  EXPECT_GT(withSplits, 5);  // the weeks exercise the search
  EXPECT_GT(found, 3);
}

INSTANTIATE_TEST_SUITE_P(BothVariants, NearestWeeksSearch, testing::Values(4, 5));

TEST(NearestWeeksSearch, KeepsDaysWithinTheirRangeAndTheWeekWithinTheLimit) {
  const Variant& v = variantOf(4);
  planning::WeekCalculator calc(v.engine);
  planning::NearestWeeks nearest(v.engine);
  // Days at 9999 leave no room upwards and days at 0 none downwards, so many of the neighbours
  // fall outside the range.
  for (const Week& week : {Week{9999, 9999, 1849, 0, 0, 0, 0}, Week{0, 9999, 0, 9999, 0, 1, 0}}) {
    const CalcState& s = calc.calculate(week);
    const Count bestSplit =
        planning::bestAssignment(v.engine.offDaysPerRun, offByDayOf(s)).splitRuns;
    const planning::Explanation e = nearest.explain(s, exchangeSplitRuns(s, v), bestSplit, 2);
    expectSameExplanation(e, bruteForce(v, week, 2), testing::PrintToString(week));
    // Checked apart from the comparison above, so that a bound missed by both searches would still
    // show.
    for (int i = 0; i < e.alternativeCount; ++i) {
      Count total = 0;
      for (Count n : e.alternatives[i].week) {
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 9999);
        total += n;
      }
      EXPECT_LE(total, v.engine.weeklyLimit);
    }
  }
}

// A change per day, Monday first, and the phrase expected for it.
struct Words {
  Week change;
  const char* text;
};

class ChangeInWords : public testing::TestWithParam<Words> {};

TEST_P(ChangeInWords, ListsMoreThenFewerInDayOrder) {
  EXPECT_EQ(changeInWords(GetParam().change), GetParam().text);
}

// The first case has its decrease on Monday and its increase on Saturday, yet the increase is said
// first; day order holds only within each kind. The word "run" stands in the first part alone, and
// 12 is written in digits where the smaller numbers are words.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ChangeInWords,
    testing::Values(Words{{-1, 0, 0, 0, 0, 1, 0},
                          "one more run on Saturday and one fewer on Monday"},
                    Words{{0, 0, 0, 0, 0, 0, 3}, "three more runs on Sunday"},
                    Words{{0, -2, 0, 0, 0, 0, 0}, "two fewer runs on Tuesday"},
                    Words{{0, 1, 1, 0, 0, 0, -1},
                          "one more run on Tuesday, one more on Wednesday and one fewer on Sunday"},
                    Words{{0, 0, 0, 12, 0, 0, 0}, "12 more runs on Thursday"}),
    NamedBy<&Words::text>());

// Builds only what the sentences need, without any search. `near` must fit into the alternatives,
// as nothing checks its size here. The distance is set to 2 for any alternative, which matches the
// changes passed below: -1 and +1, or +2.
planning::Explanation explanation(Count split, Count best, int searched,
                                  std::vector<planning::NearWeek> near = {}) {
  planning::Explanation e;
  e.splitRuns = split;
  e.bestSplitRuns = best;
  e.searchedDistance = searched;
  e.alternativeCount = static_cast<int>(near.size());
  for (std::size_t i = 0; i < near.size(); ++i) e.alternatives[i] = near[i];
  if (!near.empty()) e.distance = 2;
  return e;
}

// The days, the run count and the extras keep their initial values; such a week serves for wording
// only.
planning::NearWeek nearWeek(Week change, Count best) {
  planning::NearWeek w;
  w.change = change;
  w.bestSplitRuns = best;
  return w;
}

struct Golden {
  planning::Explanation e;
  const char* text;
};

class Sentences : public testing::TestWithParam<Golden> {};

TEST_P(Sentences, SayItPlainly) {
  EXPECT_EQ(explainSentences(GetParam().e), GetParam().text);
}

// The avoidable part is the difference of the first two numbers: 40 split runs with 37 at best
// leave 3 avoidable. The cases also cover singular and plural, and the ending: an alternative
// reaching 0, one that only lowers the number, a search that found none, and no search at all
// (searched 0), where the sentence stops after "for this week".
INSTANTIATE_TEST_SUITE_P(
    Kinds, Sentences,
    testing::Values(
        Golden{explanation(0, 0, 0), "No run has split days off."},
        Golden{explanation(1, 0, 0), "The 1 split run is avoidable: --best avoids it."},
        Golden{explanation(2, 0, 0), "All 2 split runs are avoidable: --best avoids them."},
        Golden{explanation(40, 37, 2, {nearWeek({-1, 0, 0, 0, 0, 1, 0}, 0)}),
               "3 of the 40 split runs are avoidable: --best avoids them. The other 37 are "
               "unavoidable for this week; one more run on Saturday and one fewer on Monday would "
               "allow every run its days off together."},
        Golden{explanation(5, 4, 3, {nearWeek({0, 0, 2, 0, 0, 0, 0}, 1)}),
               "1 of the 5 split runs is avoidable: --best avoids it. The other 4 are unavoidable "
               "for this week; two more runs on Wednesday would bring them down to 1."},
        Golden{explanation(2, 1, 3),
               "1 of the 2 split runs is avoidable: --best avoids it. The other 1 is unavoidable "
               "for this week; no change of up to 3 runs in the week gives fewer."},
        Golden{explanation(1, 1, 1),
               "The 1 split run is unavoidable for this week; no change of up to 1 run in the "
               "week gives fewer."},
        Golden{explanation(6, 6, 0), "All 6 split runs are unavoidable for this week."}),
    NamedBy<&Golden::text>());

// Whole weeks through the program: the report's sentences, and the json and
// csv forms of the same explanation.
struct FixedWeek {
  int workDays;
  Week week;
  const char* sentences;
};

class FixedWeeks : public testing::TestWithParam<FixedWeek> {};

TEST_P(FixedWeeks, ExplainTheirSplits) {
  const FixedWeek& f = GetParam();
  std::string line;
  // The report run gets this line with a newline at its end, the json and csv runs without one.
  for (Count n : f.week) line += std::to_string(n) + " ";
  const std::string variant = f.workDays == 4 ? "--four" : "--five";
  const Ran report = runRotaplan(variant + " --explain", line + "\n");
  ASSERT_EQ(report.status, 0) << report.err;
  // The sentences, wrapped, in a section of their own just before the
  // maker's notice.
  const std::vector<std::string> lines = splitText(report.out, '\n');
  // The separator is 9 + 60 = 69 characters wide, the same width the wrapped sentences are held to
  // below.
  const std::string tab(9, ' '), separator = tab + std::string(60, '=');
  const auto notice = std::find(lines.begin(), lines.end(), tab + makers_notice::ownership);
  ASSERT_NE(notice, lines.end());
  const std::size_t n = static_cast<std::size_t>(notice - lines.begin());
  // The lines above the notice are reached by subtracting from n, which is unsigned; a short
  // report must stop here before an index wraps around.
  ASSERT_GT(n, 10u);
  EXPECT_EQ(lines[n - 1], "");
  EXPECT_EQ(lines[n - 2], separator);
  EXPECT_EQ(lines[n - 3], "");
  // Walks up from the last sentence line to the blank line above it, as the number of wrapped
  // lines depends on the text.
  std::size_t first = n - 4;
  while (lines[first - 1] != "") --first;
  EXPECT_EQ(lines[first - 2], separator);
  std::string text;
  for (std::size_t i = first; i <= n - 4; ++i) {
    ASSERT_EQ(lines[i].substr(0, 9), tab);
    EXPECT_LE(lines[i].size(), 69u);
    if (!text.empty()) text += ' ';
    // Copies from the tenth character on, dropping the indent; with the single spaces between
    // lines this undoes the wrapping.
    text.append(lines[i], 9);
  }
  EXPECT_EQ(text, f.sentences);

  const Variant& v = variantOf(f.workDays);
  planning::WeekCalculator calc(v.engine);
  const CalcState& s = calc.calculate(f.week);
  const Count bestSplit = planning::bestAssignment(v.engine.offDaysPerRun, offByDayOf(s)).splitRuns;
  planning::NearestWeeks nearest(v.engine);
  // The distance has to be the one the program uses when --explain is given alone, since
  // searchedDistance from the json is compared with this result.
  const planning::Explanation e = nearest.explain(s, exchangeSplitRuns(s, v), bestSplit, 3);
  EXPECT_EQ(explainSentences(e), f.sentences);

  const nlohmann::json j =
      nlohmann::json::parse(runRotaplan(variant + " --explain --format json", line).out);
  const nlohmann::json& x = j.at("explain");
  EXPECT_EQ(x.at("avoidable"), e.avoidable());
  EXPECT_EQ(x.at("unavoidable"), j.at("best").at("splitRuns"));
  EXPECT_EQ(x.at("searchedDistance"), e.searchedDistance);
  ASSERT_EQ(x.at("alternatives").size(), static_cast<std::size_t>(e.alternativeCount));
  // With no alternative the distance is null in the json, not 0.
  if (e.alternativeCount == 0) {
    EXPECT_TRUE(x.at("distance").is_null());
  }
  for (int i = 0; i < e.alternativeCount; ++i) {
    const nlohmann::json& a = x.at("alternatives")[static_cast<std::size_t>(i)];
    const planning::NearWeek& w = e.alternatives[i];
    EXPECT_EQ(x.at("distance"), e.distance);
    EXPECT_EQ(a.at("change").get<Week>(), w.change);
    EXPECT_EQ(a.at("days").get<Week>(), w.week);
    EXPECT_EQ(a.at("runCount"), w.runCount);
    EXPECT_EQ(a.at("totalExtras"), w.totalExtras);
    EXPECT_EQ(a.at("bestSplitRuns"), w.bestSplitRuns);
  }

  const std::vector<std::string> rows =
      splitText(runRotaplan(variant + " --explain --format csv", line).out, '\n');
  ASSERT_EQ(rows.size(), 2u);
  // Splitting at every comma works because the input line has no label that could bring a quoted
  // comma into a cell.
  const std::vector<std::string> header = splitText(rows[0], ',');
  std::vector<std::string> cells = splitText(rows[1], ',');
  // Fills a row that came out shorter than the header with empty cells, so the loop below can
  // index both alike.
  cells.resize(header.size());
  std::map<std::string, std::string> cell;
  for (std::size_t i = 0; i < header.size(); ++i) cell[header[i]] = cells[i];
  EXPECT_EQ(cell["avoidable"], std::to_string(e.avoidable()));
  const char* days[7] = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};
  if (e.alternativeCount == 0) {
    EXPECT_EQ(cell["nearestDistance"], "");
    EXPECT_EQ(cell["nearestBestSplitRuns"], "");
  } else {
    // The csv has columns for the first alternative only, while the json lists them all.
    const planning::NearWeek& w = e.alternatives[0];
    EXPECT_EQ(cell["nearestDistance"], std::to_string(e.distance));
    for (int d = 0; d < 7; ++d) {
      EXPECT_EQ(cell[std::string("nearestChange") + days[d]], std::to_string(w.change[d]));
      EXPECT_EQ(cell[std::string("nearest") + days[d]], std::to_string(w.week[d]));
    }
    EXPECT_EQ(cell["nearestRunCount"], std::to_string(w.runCount));
    EXPECT_EQ(cell["nearestTotalExtras"], std::to_string(w.totalExtras));
    EXPECT_EQ(cell["nearestBestSplitRuns"], std::to_string(w.bestSplitRuns));
  }
}

// The first two weeks can do without split runs, so they take the branches with no alternative.
// The others have one at distance 2 or 3: two more runs on Thursday and one fewer on Friday make
// 3.
INSTANTIATE_TEST_SUITE_P(
    Golden, FixedWeeks,
    testing::Values(
        FixedWeek{4, {6, 6, 6, 6, 6, 6, 6}, "All 2 split runs are avoidable: --best avoids them."},
        FixedWeek{4, {1, 1, 1, 1, 1, 1, 1}, "No run has split days off."},
        FixedWeek{4,
                  {8, 11, 10, 4, 7, 4, 12},
                  "2 of the 4 split runs are avoidable: --best avoids them. The other 2 "
                  "are unavoidable for this week; two more runs on Thursday and one "
                  "fewer on Friday would allow every run its days off together."},
        FixedWeek{4,
                  {10, 8, 0, 7, 12, 3, 10},
                  "All 9 split runs are unavoidable for this week; two more runs on "
                  "Saturday and one fewer on Monday would bring them down to 7."},
        FixedWeek{5,
                  {11, 4, 4, 7, 9, 7, 8},
                  "1 of the 3 split runs is avoidable: --best avoids it. The other 2 are "
                  "unavoidable for this week; one fewer run on Wednesday and one fewer "
                  "on Friday would allow every run its days off together."},
        FixedWeek{5,
                  {9, 4, 11, 5, 12, 11, 11},
                  "All 6 split runs are unavoidable for this week; three more runs on "
                  "Thursday would bring them down to 3."}),
    // Named by the variant and the week: "four_6_6_6_6_6_6_6".
    [](const testing::TestParamInfo<FixedWeek>& fixed) {
      // Test names may hold only letters, digits and underscores and must differ within the suite,
      // so a week may be listed once per variant.
      std::string name = fixed.param.workDays == 4 ? "four" : "five";
      for (Count n : fixed.param.week) {
        name += '_';
        name += std::to_string(n);
      }
      return name;
    });

}  // namespace
}  // namespace batch
