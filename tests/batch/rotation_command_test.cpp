/*
 * Runs the rotation command and checks its csv, json and text reports, then the limits it refuses.
 * Csv and json are tried on the same weeks under several settings: the lines must be those that
 * the calculator or the best assignment gives here, and the json figures must follow from the
 * lines printed. These two tests do not fix which order the cycle takes, only that its lines and
 * figures are right. The text report is compared by its wording on small weeks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "output/count_form.h"
#include "planning/assignment/best_assignment.h"
#include "run_rotaplan.h"
#include "support/param_name.h"
#include "support/plan_fixture.h"

namespace {

const std::vector<Week> kWeeks = {{6, 6, 6, 6, 6, 6, 6},
                                  {0, 0, 0, 0, 0, 0, 0},
                                  {20, 5, 5, 5, 5, 0, 0},
                                  {100, 100, 100, 100, 100, 50, 40},
                                  {15, 312, 225, 143, 107, 177, 146}};

std::string weekLines() {
  std::string text;
  for (const Week& w : kWeeks) {
    for (int d = 0; d < 7; ++d) text += std::to_string(w[d]) + (d < 6 ? " " : "\n");
  }
  return text;
}

// The lines a week's rotation must hold: pattern text to count.
std::map<std::string, Count> expectedLines(const Variant& v, const Week& week, bool best) {
  CalcState s(v.engine);
  computeWeek(s, v, week);
  std::map<std::string, Count> lines;
  const auto codes = pattern_codes::all(v.engine.offDaysPerRun);
  const planning::BestAssignment b =
      planning::bestAssignment(v.engine.offDaysPerRun, offByDayOf(s));
  for (std::size_t i = 0; i < codes.size(); ++i) {
    // The best assignment is indexed by position in codes, the week's state by the code itself.
    const Count n = best ? b.patternCount[i] : s.patternCount[codes[i]];
    // Patterns without a line are left out, since the map built from the csv rows has no zero
    // entries and the two are compared whole. The all-zero week thus gives an empty map.
    if (n > 0) lines[patternText(s, v, codes[i])] = n;
  }
  return lines;
}

// The longest run of work days round a cycle of seven-day strings, walked
// day by day twice round; 'W' is a work day.
int walkedStretch(const std::vector<std::string>& cycle) {
  // The run is not reset between lines or laps, so a stretch may pass from Sunday into the next
  // line's Monday and from the last line into the first. For the single line WWOOOWW the first lap
  // finds 2 days, and the second lap carries on from the last two to find 4.
  int longest = 0, run = 0;
  for (int lap = 0; lap < 2; ++lap) {
    for (const std::string& line : cycle) {
      for (char day : line) {
        run = day == 'W' ? run + 1 : 0;
        longest = std::max(longest, run);
      }
    }
  }
  return longest;
}

struct Args {
  int workDays;
  bool best;
  // Given to --max-work-days, which takes 1 to 13.
  int limit;
};

class RotationCommand : public testing::TestWithParam<Args> {};

TEST_P(RotationCommand, CsvRowsAreTheWeeksLinesInCycleOrder) {
  const Args a = GetParam();
  const Variant& v = variantOf(a.workDays);
  const std::string args = std::string(a.workDays == 4 ? "--four" : "--five") +
                           " --rotation --format csv --max-work-days " + std::to_string(a.limit) +
                           (a.best ? " --best" : "");
  const Ran run = runRotaplan(args, weekLines());
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> rows = splitText(run.out, '\n');
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], "source,label,position,pattern,Mo,Tu,We,Th,Fr,Sa,Su");
  // Rows are counted per source and pattern, and the last position is kept per source; both maps
  // start a new entry at zero.
  std::map<std::string, std::map<std::string, Count>> seen;
  std::map<std::string, int> positions;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const std::vector<std::string> cells = splitText(rows[i], ',');
    ASSERT_EQ(cells.size(), 11u) << rows[i];
    EXPECT_EQ(cells[1], "");
    // The position is raised before it is compared, so each source must count 1, 2, 3 without a
    // gap or a repeat.
    EXPECT_EQ(std::stoi(cells[2]), ++positions[cells[0]]) << rows[i];
    seen[cells[0]][cells[3]] += 1;
    int off = 0;
    for (int d = 0; d < 7; ++d) {
      ASSERT_TRUE(cells[4 + d] == "OFF" || cells[4 + d] == "ON") << rows[i];
      // Two letters name a day, so Saturday, d = 5, is read at offset 10. A day must be OFF
      // exactly when the pattern text names it: Sa/Su has OFF in the last two cells only.
      const bool named =
          cells[3].find(std::string("MoTuWeThFrSaSu").substr(2 * d, 2)) != std::string::npos;
      EXPECT_EQ(cells[4 + d] == "OFF", named) << rows[i];
      off += cells[4 + d] == "OFF" ? 1 : 0;
    }
    EXPECT_EQ(off, v.engine.offDaysPerRun);
  }
  for (std::size_t w = 0; w < kWeeks.size(); ++w) {
    const std::string source = "-:" + std::to_string(w + 1);
    const auto expected = expectedLines(v, kWeeks[w], a.best);
    if (expected.empty()) {
      // A week without runs must write no row at all, rather than a row with empty cells.
      EXPECT_EQ(seen.count(source), 0u);
    } else {
      EXPECT_EQ(seen[source], expected) << source;
    }
  }
}

TEST_P(RotationCommand, JsonTellsTheCycleAndItsFigures) {
  const Args a = GetParam();
  const Variant& v = variantOf(a.workDays);
  // The limit is joined with an equals sign here and stands as a separate argument in the csv
  // test, so both spellings are run.
  const std::string args = std::string(a.workDays == 4 ? "--four" : "--five") +
                           " --rotation --format json --max-work-days=" + std::to_string(a.limit) +
                           (a.best ? " --best" : "");
  const Ran run = runRotaplan(args, weekLines());
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> records = splitText(run.out, '\n');
  ASSERT_EQ(records.size(), kWeeks.size());
  for (std::size_t w = 0; w < kWeeks.size(); ++w) {
    const nlohmann::json j = nlohmann::json::parse(records[w]);
    EXPECT_EQ(j.at("source"), "-:" + std::to_string(w + 1));
    EXPECT_EQ(j.at("label"), "");
    EXPECT_EQ(j.at("days").get<std::vector<Count>>(),
              std::vector<Count>(kWeeks[w].begin(), kWeeks[w].end()));
    const nlohmann::json& r = j.at("rotation");
    const auto lines = r.at("lines").get<std::vector<std::string>>();
    Count expectedRuns = 0;
    // The pattern counts add up to the number of lines, as each run is one line of the cycle.
    for (const auto& [text, n] : expectedLines(v, kWeeks[w], a.best)) expectedRuns += n;
    EXPECT_EQ(j.at("runCount"), expectedRuns);
    EXPECT_EQ(static_cast<Count>(lines.size()), expectedRuns);
    EXPECT_EQ(r.at("maxWorkDays"), a.limit);
    const int longest = r.at("longestStretch");
    // The stretch is measured again on the printed lines, so the figure must fit the order that
    // was really written.
    EXPECT_EQ(longest, walkedStretch(lines));
    EXPECT_EQ(r.at("feasible").get<bool>(), longest <= a.limit);
    // The least that any order can do cannot be more than what this order does.
    EXPECT_LE(r.at("smallestMaxWorkDays").get<int>(), longest);
    std::vector<int> weekend;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // The last two characters are Sa and Su. Positions count from 1, so the line at index 0 is
      // reported as 1.
      if (lines[i].substr(5) == "OO") weekend.push_back(static_cast<int>(i) + 1);
    }
    EXPECT_EQ(r.at("weekendLines").get<std::vector<int>>(), weekend);
    if (weekend.empty()) {
      EXPECT_EQ(r.at("largestWeekendGap"), 0);
    }
  }
}

// The limits include both ends of the accepted range. With 1, no order of 4-day lines can succeed:
// four work days to three days off round the cycle force two work days together somewhere. The
// command must still end with status 0 and report feasible as false.
INSTANTIATE_TEST_SUITE_P(Variants, RotationCommand,
                         testing::Values(Args{4, false, 6}, Args{5, false, 6}, Args{4, true, 5},
                                         Args{5, true, 13}, Args{4, false, 1}),
                         [](const testing::TestParamInfo<Args>& one) {
                           // Args{5, true, 13} becomes 5day_best_limit13. GoogleTest needs these
                           // names unique and made of letters, digits and underscores, so the
                           // limit has to be part of them.
                           return std::to_string(one.param.workDays) + "day_" +
                                  (one.param.best ? "best_" : "") + "limit" +
                                  std::to_string(one.param.limit);
                         });

// The exchanges leave two Sa/Su-off lines in the 5-day week of six runs a
// day. Within six days only a line with at most one work day after its days
// off may come before one of them, and only they are such lines; the
// shortest such tail of the others is two days (Th/Fr or We/Fr off): seven
// days at the least.
TEST(RotationReport, ShowsTheCycleAndItsFigures) {
  // No limit is given here, yet the report speaks of 6 days, so the default is checked as well.
  const Ran run = runRotaplan("--five --rotation", "6 6 6 6 6 6 6\n0 0 0 0 0 0 0\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = splitText(run.out, '\n');
  ASSERT_EQ(lines.size(), 24u) << run.out;
  EXPECT_EQ(lines[0], "-:1: rotation of 8 lines for 6 6 6 6 6 6 6");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "The lines are the roster's positions: the operator of position P works");
  EXPECT_EQ(lines[3], "line P in the first week and moves on a line a week.");
  EXPECT_EQ(lines[5], "Line   Mo   Tu   We   Th   Fr   Sa   Su   Days off");
  EXPECT_EQ(lines[6], "   1   ON   ON   ON   ON   ON   OFF  OFF  Sa/Su  (weekend off)");
  EXPECT_EQ(lines[15],
            "No order keeps every work stretch within 6 days. The least any order can do is 7, "
            "as this one does.");
  EXPECT_EQ(lines[16], "Longest work stretch: 7 days");
  EXPECT_EQ(lines[17], "Weekend-off lines: 2 of 8");
  // Two weekend-off lines split the cycle of 8 into two gaps that add up to 8, so the larger can
  // be no less than 4: they stand evenly spaced.
  EXPECT_EQ(lines[18], "Largest gap between weekend-off lines: 4 weeks");
  EXPECT_EQ(lines[19], "");
  EXPECT_EQ(lines[20], "-:2: rotation of 0 lines for 0 0 0 0 0 0 0");
  EXPECT_EQ(lines[22], "No full-week runs, no lines to rotate.");
}

// Six 4-day lines, all with Sa and Su off: the longest stretch is Mo..Th of
// the Fr/Sa/Su-off line.
TEST(RotationReport, GivesTheStretchWithinTheLimit) {
  // Six lines are the most this week can hold: seven would need 28 work days, but Monday could
  // give only 7 and Tuesday to Friday 20, which is 27. As each line has its weekend off, no
  // stretch passes from one week into the next, and the gap is 1 week.
  const Ran run = runRotaplan("--four --rotation --max-work-days 4", "20 5 5 5 5 0 0\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("\n\nLongest work stretch: 4 days (at most 4)\nWeekend-off lines: 6 of "
                         "6\nLargest gap between weekend-off lines: 1 week\n\n"),
            std::string::npos)
      << run.out;
}

// With --best and rules no order of the best assignment's lines keeps, the
// report says what the roster chosen with the rules costs beyond it, in
// words where it costs nothing.
TEST(RotationReport, SaysWhatTheRosterChosenWithTheRulesCosts) {
  // The first week covers the singular and a cost of nothing, the second the plural and a cost of
  // one split run more.
  const struct {
    const char* week;
    const char* said;
  } cases[] = {
      {"7 5 4 10 10 11 9\n",
       "chosen with the rules: 1 split run, no more than the best assignment has."},
      {"8 3 51 34 12 11 6\n",
       "chosen with the rules: 7 split runs, 1 more than the best assignment has."},
  };
  for (const auto& c : cases) {
    const Ran run =
        runRotaplan("--four --rotation --best --min-work-days 2 --max-days-off 4", c.week);
    ASSERT_EQ(run.status, 0) << run.err;
    std::string flat;  // the report's lines joined as one text
    // Joining with a space lets the sentence be found wherever the report breaks its lines.
    for (const std::string& line : splitText(run.out, '\n'))
      flat += (flat.empty() ? "" : " ") + line;
    EXPECT_NE(flat.find(c.said), std::string::npos) << run.out;
  }
}

struct BadLimit {
  // The option under test stands here with its whole command line, since whether it is accepted
  // depends on the other options too.
  const char* args;
  const char* err;
};

class BadLimits : public testing::TestWithParam<BadLimit> {};

// A usage error gives status 2 and leaves standard output empty, although the week on standard
// input is a good one.
TEST_P(BadLimits, AreUsageErrors) {
  const Ran run = runRotaplan(GetParam().args, "6 6 6 6 6 6 6\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find(GetParam().err), std::string::npos) << run.err;
}

// 0 and 14 lie just outside the range, and 6x shows that a number followed by other text is
// refused, not cut to 6. The last case has a good limit but lacks --rotation.
INSTANTIATE_TEST_SUITE_P(
    Options, BadLimits,
    testing::Values(BadLimit{"--four --rotation --max-work-days 0", "from 1 to 13"},
                    BadLimit{"--four --rotation --max-work-days 14", "from 1 to 13"},
                    BadLimit{"--four --rotation --max-work-days=6x", "from 1 to 13"},
                    BadLimit{"--four --rotation --max-work-days", "needs a number"},
                    BadLimit{"--four --max-work-days 6", "goes with --rotation"}),
    NamedBy<&BadLimit::args>());

}  // namespace
