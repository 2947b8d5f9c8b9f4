/*
 * Checks the comparison of the 4-day and the 5-day variant in its three formats. For JSON and CSV
 * the same input also goes through each variant alone, and each side of the comparison must repeat
 * that single run. The report is checked against figures calculated in the test. Several inputs
 * lie between the two weekly limits, where one side is refused and the other still has results.
 */
#include <gtest/gtest.h>

#include <iomanip>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine_steps/steps.h"
#include "planning/assignment/best_assignment.h"
#include "run_rotaplan.h"
#include "support/plan_fixture.h"

namespace {

using nlohmann::json;

// Generated weeks within the 5-day limit, so that some are over the 4-day
// one, labelled, with a few fixed weeks among them.
std::string compareWeeks(int count) {
  // The fixed seed keeps the generator's sequence the same from run to run, so a failure can be
  // repeated.
  std::mt19937 rng(1212u);
  std::string text = "# generated\n";
  // The total is 21848, one over the 4-day limit of 21847 and far below the 5-day limit of 40959.
  // It guarantees at least one refused side.
  text += "top: 9999 9999 1850 0 0 0 0\n";  // over the 4-day limit only
  text += "6 6 6 6 6 6 6\n";
  for (int i = 0; i < count; ++i) {
    const Week w = generatedWeek(rng, rotaplan5Variant().engine.weeklyLimit);
    text += "week " + std::to_string(i) + ":";
    for (Count n : w) {
      text += ' ';
      text += std::to_string(n);
    }
    text += "\n";
  }
  return text;
}

// The records of a run by their source.
std::map<std::string, json> jsonBySource(const std::string& out) {
  std::map<std::string, json> records;
  for (const std::string& line : splitText(out, '\n')) {
    json j = json::parse(line);
    // Sources such as "-:2" hold the input line number and are unique within one run, so they
    // serve as the key between runs.
    records[j.at("source").get<std::string>()] = j;
  }
  return records;
}

TEST(Compare, JsonSidesAreTheRecordsOfEachVariant) {
  // 150 generated weeks and the two fixed ones make the 152 records expected below.
  const std::string input = compareWeeks(150);
  const Ran both = runRotaplan("--compare --format json --best", input);
  const Ran four = runRotaplan("--four --format json --best", input);
  const Ran five = runRotaplan("--five --format json --best", input);
  EXPECT_EQ(both.status, 0) << both.err;
  EXPECT_EQ(both.err, "");
  // The status of the 4-day run is not checked, because that run has to refuse some of the weeks.
  EXPECT_EQ(five.status, 0) << five.err;
  const std::map<std::string, json> fours = jsonBySource(four.out), fives = jsonBySource(five.out);
  const std::vector<std::string> lines = splitText(both.out, '\n');
  ASSERT_EQ(lines.size(), 152u);
  ASSERT_EQ(fives.size(), 152u);
  int refused = 0;
  for (const std::string& line : lines) {
    const json j = json::parse(line);
    const std::string source = j.at("source");
    json expectedFive = fives.at(source);
    EXPECT_EQ(j.at("label"), expectedFive.at("label"));
    EXPECT_EQ(j.at("days"), expectedFive.at("days"));
    // These three stand once beside the two sides, so they are taken out of the single record;
    // what remains must equal the whole side.
    for (const char* key : {"source", "label", "days"}) expectedFive.erase(key);
    EXPECT_EQ(j.at("five"), expectedFive) << source;
    if (fours.count(source) == 0) {
      // Refused by --four: reported there as a bad line, here on its side.
      ++refused;
      const std::string error = j.at("four").at("error");
      // Dropping the first two characters turns "-:2" into "2", the line number in front of the
      // message on standard error.
      EXPECT_NE(four.err.find(source.substr(2) + ": " + error), std::string::npos) << error;
      // A refused side holds its error and no figures.
      EXPECT_EQ(j.at("four").size(), 1u);
    } else {
      json expectedFour = fours.at(source);
      for (const char* key : {"source", "label", "days"}) expectedFour.erase(key);
      EXPECT_EQ(j.at("four"), expectedFour) << source;
    }
  }
  // Makes sure that the branch for refused weeks was really taken.
  EXPECT_GT(refused, 0);
  EXPECT_EQ(json::parse(lines[0]).at("label"), "top");
  EXPECT_EQ(json::parse(lines[0]).at("four").at("error"),
            "the weekly total 21848 exceeds the limit of 21847");
}

TEST(Compare, CsvColumnsAreTheColumnsOfEachVariant) {
  const std::string input = compareWeeks(60);
  const Ran both = runRotaplan("--compare --format csv --best", input);
  ASSERT_EQ(both.status, 0) << both.err;
  const std::vector<std::string> rows = splitText(both.out, '\n');
  const std::vector<std::string> header = splitText(rows.at(0), ',');
  std::map<std::string, std::size_t> column;
  for (std::size_t i = 0; i < header.size(); ++i) column[header[i]] = i;
  ASSERT_EQ(column.size(), header.size()) << "every column has its own name";
  for (const char* side : {"four", "five"}) {
    // The name of the side is at once the option of the single run and the prefix of the columns.
    const Ran single = runRotaplan(std::string("--") + side + " --format csv --best", input);
    const std::vector<std::string> singleRows = splitText(single.out, '\n');
    const std::vector<std::string> names = splitText(singleRows.at(0), ',');
    std::map<std::string, std::vector<std::string>> bySource;
    for (std::size_t r = 1; r < singleRows.size(); ++r) {
      const std::vector<std::string> cells = splitText(singleRows[r], ',');
      bySource[cells.at(0)] = cells;
    }
    int compared = 0;
    for (std::size_t r = 1; r < rows.size(); ++r) {
      std::vector<std::string> cells = splitText(rows[r], ',');
      cells.resize(header.size());  // empty cells at the end
      const std::string prefix = std::string(side) + ".";
      const auto found = bySource.find(cells[0]);
      // A week missing from the single run was refused there, so this side needs an error and
      // empty figures.
      if (found == bySource.end()) {
        EXPECT_NE(cells[column[prefix + "error"]], "") << rows[r];
        EXPECT_EQ(cells[column[prefix + "runCount"]], "") << rows[r];
        continue;
      }
      EXPECT_EQ(cells[column[prefix + "error"]], "");
      // Starts after source and label. Columns 2 to 8 are the days, shared by both sides and
      // without a prefix; from 9 on, runCount becomes four.runCount or five.runCount.
      for (std::size_t i = 2; i < names.size(); ++i) {
        const bool day = i < 9;
        const std::string name = day ? names[i] : prefix + names[i];
        ASSERT_TRUE(column.count(name)) << name;
        EXPECT_EQ(cells[column[name]], found->second.at(i)) << cells[0] << " " << name;
      }
      ++compared;
    }
    // Keeps the test from passing with hardly a week compared, as would happen if nearly all were
    // refused.
    EXPECT_GT(compared, 25) << side;
  }
}

// Five days of 9999 and one run make 49996, above both limits. No side is left to show, so the
// week counts as a bad line, and the message names the higher limit.
TEST(Compare, WeekOverBothLimitsIsABadLine) {
  const Ran run = runRotaplan("--compare --format json",
                              "1 1 1 1 1 1 1\n9999 9999 9999 9999 9999 1 0\n2 2 2 2 2 2 2\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "rotaplan: -:2: the weekly total 49996 exceeds the limit of 40959\n");
  const std::vector<std::string> lines = splitText(run.out, '\n');
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(json::parse(lines[1]).at("source"), "-:3");
}

// The table's figures, read back against the calculation of each variant.
TEST(Compare, ReportTableHoldsBothVariants) {
  // The total of 11124 is below both limits, so both columns carry figures.
  const Week week{15, 3112, 2253, 1431, 1077, 1775, 1461};
  std::string line = "Depot 7:";
  for (Count n : week) {
    line += ' ';
    line += std::to_string(n);
  }
  const Ran run = runRotaplan("--compare --best", line + "\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = splitText(run.out, '\n');
  const std::string tab(9, ' ');
  ASSERT_GE(lines.size(), 12u) << run.out;
  EXPECT_EQ(lines[0], tab + "Depot 7 (-:1)");
  EXPECT_EQ(lines[2], tab + "          Mo    Tu    We    Th    Fr    Sa    Su   Week");
  EXPECT_EQ(lines[3], tab + "Runs      15  3112  2253  1431  1077  1775  1461  11124");
  EXPECT_EQ(lines[5], tab + "                           4-day weeks   5-day weeks");
  std::vector<std::vector<std::string>> rows;  // the values of each row, 4-day then 5-day
  const Variant* variants[2] = {&rotaplan4Variant(), &rotaplan5Variant()};
  std::vector<std::string> four, five;
  for (const Variant* v : variants) {
    CalcState s(v->engine);
    computeWeek(s, *v, week);
    const Count split = exchangeSplitRuns(s, *v);
    // The best value comes straight from the planner, given the days off that the calculation
    // found.
    const Count best = planning::bestAssignment(v->engine.offDaysPerRun, offByDayOf(s)).splitRuns;
    std::vector<std::string>& values = v == variants[0] ? four : five;
    values = {std::to_string(s.runCount), std::to_string(s.totalExtras),
              std::to_string(split) + " (" +
                  std::to_string(engine_steps::percentOfRuns(split, s.runCount)) + " %)",
              std::to_string(weekendRuns(s, v->engine.offDaysPerRun)), std::to_string(best)};
  }
  const char* names[5] = {"Full-week runs", "Extras", "Split runs", "Runs with Sa and Su off",
                          "Best split runs"};
  for (std::size_t r = 0; r < 5; ++r) {
    std::ostringstream expected;
    // Names fill 24 places from the left and values 14 from the right. setw holds for the next
    // item alone, so it is repeated for each one.
    expected << tab << std::left << std::setw(24) << names[r] << std::right << std::setw(14)
             << four[r] << std::setw(14) << five[r];
    EXPECT_EQ(lines[6 + r], expected.str());
  }
  EXPECT_EQ(lines[11], "");
}

TEST(Compare, ReportNamesTheRefusedSide) {
  const Ran run = runRotaplan("--compare", "9999 9999 1850 0 0 0 0\n");
  // One accepted side is enough for status 0.
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = splitText(run.out, '\n');
  const std::string tab(9, ' ');
  ASSERT_EQ(lines.size(), 14u) << run.out;
  // Two days at most work for 5-day runs: the capping leaves none.
  EXPECT_EQ(lines[6], tab + "Full-week runs                 refused             0");
  // With no full-week runs, all 21848 daily runs remain as extras.
  EXPECT_EQ(lines[7], tab + "Extras                               -         21848");
  // With 0 runs the share is shown as 0 %.
  EXPECT_EQ(lines[8], tab + "Split runs                           -       0 (0 %)");
  // The reason is too long for one line and goes on in the next.
  EXPECT_EQ(lines[11], tab + "4-day weeks: refused: the weekly total 21848 exceeds the");
  EXPECT_EQ(lines[12], tab + "limit of 21847.");
}

}  // namespace
