/*
 * Checks the expansion of pattern counts into one line per run, first on the function itself and
 * then through the program's lines and lines-json formats. The generated weeks go through the
 * program once per format and through the calculator in this process. The two outputs must agree
 * with each other, and their lines, added up again, must give the counts worked out here. The last
 * two tests follow a week's label into the csv rows.
 */
#include "planning/assignment/roster_lines.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "planning/assignment/best_assignment.h"
#include "planning/week/week_calculator.h"
#include "run_rotaplan.h"
#include "support/plan_fixture.h"

namespace {

using nlohmann::json;

TEST(RosterLines, ExpandTheCountsInPatternOrder) {
  planning::PatternCounts counts{};
  const auto codes = pattern_codes::all(2);
  // Counts go by position in the list of codes, not by code: with two days off, 12 to 17 take
  // positions 0 to 5, and 67 is the last of 21, at position 20.
  counts[0] = 2;                               // 12: Mo/Tu
  counts[20] = 1;                              // 67: Sa/Su
  counts[5] = 1;                               // 17: Mo/Su
  std::vector<planning::RosterLine> lines(7);  // whatever was there goes
  planning::rosterLines(2, counts, lines);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(codes[5], 17);
  const std::vector<int> patterns = {12, 12, 17, 67};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(lines[i].pattern, patterns[i]);
  // Index 0 is Monday, so the digits 1 and 7 of code 17 set the first and the last entry.
  EXPECT_EQ(lines[2].off, (std::array<bool, 7>{true, false, false, false, false, false, true}));
  EXPECT_EQ(lines[3].off, (std::array<bool, 7>{false, false, false, false, false, true, true}));
}

// Reads the rows of --format lines: per source, the lines as "OOWWWWO".
std::map<std::string, std::vector<std::string>> linesOfRows(const std::string& out) {
  const std::vector<std::string> rows = splitText(out, '\n');
  EXPECT_EQ(rows.at(0), "source,label,line,Mo,Tu,We,Th,Fr,Sa,Su");
  std::map<std::string, std::vector<std::string>> lines;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    // Splitting at every comma works because the weeks read here carry no label; a quoted label
    // with a comma in it would give more cells.
    const std::vector<std::string> cells = splitText(rows[r], ',');
    EXPECT_EQ(cells.size(), 10u) << rows[r];
    std::vector<std::string>& week = lines[cells.at(0)];
    // The number expected is one more than the lines kept so far for this source, so a gap, a
    // repeat or a wrong order fails.
    EXPECT_EQ(cells.at(2), std::to_string(week.size() + 1)) << "lines numbered from 1";
    std::string text;
    for (std::size_t d = 3; d < 10; ++d) {
      EXPECT_TRUE(cells.at(d) == "OFF" || cells.at(d) == "ON") << cells.at(d);
      text += cells.at(d) == "OFF" ? 'O' : 'W';
    }
    week.push_back(text);
  }
  return lines;
}

class LinesOfGeneratedWeeks : public testing::TestWithParam<std::tuple<int, bool>> {};

// Each day's OFF count is the days off of that day, each line has the
// variant's days off, and the lines tally to the pattern counts (of the
// exchanges, or of the best assignment with --best), in pattern order; the
// csv rows and the json lines say the same.
TEST_P(LinesOfGeneratedWeeks, TallyToThePatternCounts) {
  const auto [workDays, best] = GetParam();
  const Variant& v = variantOf(workDays);
  // The seed is fixed for each case (81, 82, 91 and 92), so a failing week comes back on the next
  // run.
  std::mt19937 rng(77u + static_cast<unsigned>(workDays) + (best ? 10u : 0u));
  std::vector<Week> weeks = {uniformWeek(0), uniformWeek(6), {20, 5, 5, 5, 5, 0, 0}};
  const int generated = best ? 40 : 120;
  for (int i = 0; i < generated; ++i) weeks.push_back(generatedWeek(rng, v.engine.weeklyLimit));
  std::string input;
  for (const Week& w : weeks) {
    for (Count n : w) input += std::to_string(n) + " ";
    input += "\n";
  }
  const std::string args =
      std::string(workDays == 4 ? "--four" : "--five") + (best ? " --best" : "");
  const Ran rows = runRotaplan(args + " --format lines", input);
  const Ran objects = runRotaplan(args + " --format lines-json", input);
  ASSERT_EQ(rows.status, 0) << rows.err;
  ASSERT_EQ(objects.status, 0) << objects.err;
  const auto fromRows = linesOfRows(rows.out);
  const std::vector<std::string> jsonLines = splitText(objects.out, '\n');
  ASSERT_EQ(jsonLines.size(), weeks.size());

  planning::WeekCalculator calc(v.engine);
  const auto codes = pattern_codes::all(v.engine.offDaysPerRun);
  for (std::size_t w = 0; w < weeks.size(); ++w) {
    // Each week has a line of standard input to itself, so the week at index 0 is source -:1.
    const std::string source = "-:" + std::to_string(w + 1);
    const CalcState& s = calc.calculate(weeks[w]);
    std::vector<Count> counts(codes.size());
    const planning::BestAssignment assignment =
        planning::bestAssignment(v.engine.offDaysPerRun, offByDayOf(s));
    for (std::size_t i = 0; i < codes.size(); ++i) {
      // The best assignment is indexed by position in codes, the calculator's state by the code
      // itself; mixing the two would read other patterns' counts.
      counts[i] = best ? assignment.patternCount[i] : s.patternCount[codes[i]];
    }
    const json j = json::parse(jsonLines[w]);
    EXPECT_EQ(j.at("source"), source);
    EXPECT_EQ(j.at("days").get<std::vector<Count>>(),
              std::vector<Count>(weeks[w].begin(), weeks[w].end()));
    const std::vector<std::string> lines = j.at("lines").get<std::vector<std::string>>();
    // A week without runs, such as the all-zero one, writes no csv row and so has no entry here,
    // while its json record holds an empty list.
    const auto found = fromRows.find(source);
    EXPECT_EQ(found == fromRows.end() ? std::vector<std::string>{} : found->second, lines)
        << source;
    ASSERT_EQ(static_cast<Count>(lines.size()), s.runCount) << source;

    std::array<Count, 7> offPerDay{};
    std::vector<Count> tally(codes.size());
    int lastCode = 0;
    for (const std::string& line : lines) {
      ASSERT_EQ(line.size(), 7u);
      int code = 0, off = 0;
      for (int d = 0; d < 7; ++d) {
        ASSERT_TRUE(line[d] == 'O' || line[d] == 'W') << line;
        if (line[d] != 'O') continue;
        ++offPerDay[d];
        ++off;
        // The numbers of the days off become the digits of the code: OOWWWWO gives 1, then 12,
        // then 127.
        code = code * 10 + d + 1;
      }
      EXPECT_EQ(off, v.engine.offDaysPerRun) << line;
      // Equal neighbours are allowed, because one pattern may fill several lines.
      EXPECT_GE(code, lastCode) << "ascending pattern order";
      lastCode = code;
      const auto at = std::find(codes.begin(), codes.end(), code);
      ASSERT_NE(at, codes.end()) << line;
      ++tally[static_cast<std::size_t>(at - codes.begin())];
    }
    // This holds with --best too: the best assignment is made from these same days off per day and
    // only shares them out to other patterns.
    EXPECT_EQ(offPerDay, offByDayOf(s)) << source;
    EXPECT_EQ(tally, counts) << source;
  }
}

INSTANTIATE_TEST_SUITE_P(BothVariants, LinesOfGeneratedWeeks,
                         testing::Combine(testing::Values(4, 5), testing::Bool()));

TEST(LinesFormat, QuotesTheLabel) {
  // Seven work days hold one run of five, so a single row follows the header. The label's comma
  // forces the quotes, and the quotes inside it are doubled.
  const Ran run = runRotaplan("--five --format lines", "East, \"night\": 1 1 1 1 1 1 1\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> rows = splitText(run.out, '\n');
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1], "-:1,\"East, \"\"night\"\"\",1,ON,OFF,OFF,ON,ON,ON,ON");  // Tu/We off
}

// The label of a week reaches its rotation too.
TEST(LinesFormat, RotationRowsCarryTheLabel) {
  // The 42 work days of this week make ten runs of four, with two days left over.
  const Ran run = runRotaplan("--four --rotation --format csv", "North: 6 6 6 6 6 6 6\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> rows = splitText(run.out, '\n');
  ASSERT_EQ(rows.size(), 11u);  // the header and ten lines
  for (std::size_t r = 1; r < rows.size(); ++r) EXPECT_EQ(rows[r].substr(0, 10), "-:1,North,");
}

}  // namespace
