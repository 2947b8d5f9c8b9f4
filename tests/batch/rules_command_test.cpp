// The labour rules as the program writes them: every record's figures are
// the planner's answer for the same week (the planner is held to integer
// programs and to trying every order in tests/planning), in json, csv and
// the report alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "output/count_form.h"
#include "planning/week/week_planner.h"
#include "run_rotaplan.h"
#include "support/plan_fixture.h"

namespace {

using nlohmann::json;

// Four fixed weeks come first (even, empty, work on Monday only, uneven), then random ones until
// there are count of them. The seed fixes the random ones, so a failure can be run again; a count
// below four still gives the four.
std::vector<Week> someWeeks(int workDays, unsigned seed, int count) {
  std::mt19937 rng(seed);
  std::vector<Week> weeks = {{6, 6, 6, 6, 6, 6, 6},
                             {0, 0, 0, 0, 0, 0, 0},
                             {100, 0, 0, 0, 0, 0, 0},
                             {9, 4, 11, 5, 12, 11, 11}};
  while (static_cast<int>(weeks.size()) < count) {
    weeks.push_back(generatedWeek(rng, variantOf(workDays).engine.weeklyLimit));
  }
  return weeks;
}

// Writes the weeks as the program's input, one line each: seven sixes become "6 6 6 6 6 6 6", with
// no label.
std::string linesOf(const std::vector<Week>& weeks) {
  std::string text;
  for (const Week& w : weeks) {
    for (int d = 0; d < 7; ++d) text += std::to_string(w[d]) + (d < 6 ? " " : "\n");
  }
  return text;
}

// Each line of the output must be a JSON text of its own. json::parse throws on anything else, so
// a stray message among the records fails the test.
std::vector<json> records(const std::string& out) {
  std::vector<json> found;
  for (const std::string& line : splitText(out, '\n')) found.push_back(json::parse(line));
  return found;
}

// Pattern text to runs, of the patterns with runs.
json patternsOf(const CalcState& s, const Variant& v, const planning::PatternCounts& counts) {
  // Starts as an empty object, since a default json is null and would not equal the {} of a week
  // without runs.
  json patterns = json::object();
  const auto codes = pattern_codes::all(v.engine.offDaysPerRun);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    // counts goes by the position of a code in pattern_codes::all, not by the code itself.
    // Patterns without runs are left out, so the comparison also fails if the program lists one
    // with zero runs.
    if (counts[i] > 0) patterns[patternText(s, v, codes[i])] = counts[i];
  }
  return patterns;
}

// One case: the variant, by its work days per run, and the weekend rule, such as {1, 4} for
// --weekends-off 1/4.
struct RuleRun {
  int workDays;
  planning::WeekendRule rule;
};

class RulesCommand : public testing::TestWithParam<RuleRun> {};

// Puts the same weeks to the program and, in this process, to the planner, then compares record i
// with answer i. What is tested is thus the passing on of options and figures, not the planning
// itself.
TEST_P(RulesCommand, JsonRecordsAreThePlannersAnswers) {
  const RuleRun& run = GetParam();
  const Variant& v = variantOf(run.workDays);
  const std::vector<Week> weeks = someWeeks(run.workDays, 20261224u + run.workDays, 24);
  const std::string rule = std::to_string(run.rule.weekends) + "/" + std::to_string(run.rule.weeks);
  const Ran ran =
      runRotaplan((run.workDays == 4 ? "--four" : "--five") +
                      std::string(" --format json --explain --cover --weekends-off ") + rule,
                  linesOf(weeks));
  ASSERT_EQ(ran.status, 0) << ran.err;
  const std::vector<json> got = records(ran.out);
  // The records are matched to the weeks by position alone, so a missing one has to stop the test
  // before got[i] is read.
  ASSERT_EQ(got.size(), weeks.size());

  planning::WeekPlanner planner(v.engine);
  planning::LabourRules rules;
  rules.weekendsOff = run.rule;
  planning::Questions asked;
  // These must ask for what the command line asks for, or the figures would differ for no fault of
  // the program. The best is asked for too, though no option names it, because the checks below
  // read it.
  asked.best = asked.explain = asked.tradeOff = asked.cover = true;
  // asked keeps only the address, so rules has to live as long as asked is in use.
  asked.rules = &rules;
  for (std::size_t i = 0; i < weeks.size(); ++i) {
    const planning::WeekAnswer& a = planner.answer(weeks[i], asked);
    const json& r = got[i];
    const std::string where = r.at("source");
    EXPECT_EQ(r.at("rules").at("weekendsOff"), rule) << where;
    const json& verdict = r.at("weekendRule");
    EXPECT_EQ(verdict.at("needed"), a.weekendsNeeded) << where;
    EXPECT_EQ(verdict.at("exchangeMeets"), a.exchangeMeetsWeekendRule) << where;
    EXPECT_EQ(verdict.at("most"), a.weekendBest->most) << where;
    EXPECT_EQ(verdict.at("reached"), a.weekendBest->reached) << where;
    // a.best is the assignment found without regard to the rule; the one compared as "best"
    // further down is bestGiven(), which takes the rule into account.
    EXPECT_EQ(verdict.at("splitRunsWithoutRule"), a.best->splitRuns) << where;
    // The best is the one within the rule whenever the rule can be met.
    const planning::BestAssignment& best = *a.bestGiven();
    EXPECT_EQ(r.at("best").at("splitRuns"), best.splitRuns) << where;
    EXPECT_EQ(r.at("best").at("weekendsOff"), a.bestGivenWeekendsOff()) << where;
    // Where the rule can be met, the best must have at least the weekends needed. Where it cannot,
    // the bound falls to 0 and this line asks nothing.
    EXPECT_GE(a.bestGivenWeekendsOff(), a.weekendBest->reached ? a.weekendsNeeded : 0) << where;
    EXPECT_EQ(r.at("best").at("patterns"), patternsOf(*a.state, v, best.patternCount)) << where;
    const json& corners = r.at("explain").at("weekendTradeOff");
    // Stops on a difference in length, as the loop reads both lists by the same index.
    ASSERT_EQ(corners.size(), a.tradeOff->corners.size()) << where;
    for (std::size_t c = 0; c < corners.size(); ++c) {
      EXPECT_EQ(corners[c].at("weekendsOff"), a.tradeOff->corners[c].weekendsOff) << where;
      EXPECT_EQ(corners[c].at("splitRuns"), a.tradeOff->corners[c].splitRuns) << where;
    }
    const json& cover = r.at("cover");
    ASSERT_EQ(cover.at("exists"), a.cover->exists) << where;
    // Without a cover the record has no further figures to read, and at() would throw on the first
    // of them.
    if (!a.cover->exists) continue;
    EXPECT_EQ(cover.at("runCount"), a.cover->runCount) << where;
    EXPECT_EQ(cover.at("spareByDay"), json(a.cover->spare)) << where;
    EXPECT_EQ(cover.at("offByDay"), json(a.cover->offByDay)) << where;
    EXPECT_EQ(cover.at("weekendsNeeded"), a.cover->weekendsNeeded) << where;
    EXPECT_EQ(cover.at("assignment").at("patterns"),
              patternsOf(*a.state, v, a.cover->best.patternCount))
        << where;
    // The spare cover is what the runs at work leave over the need.
    for (int d = 0; d < 7; ++d) {
      // For example, 12 runs with 5 of them off on a day that needs 6 leave 12 - 5 - 6 = 1 spare.
      EXPECT_EQ(a.cover->spare[d], a.cover->runCount - a.cover->offByDay[d] - weeks[i][d]) << where;
    }
  }
}

// Runs the program twice on the same weeks and options, once for each format. The json is held to
// the planner by the test above, so here the csv need only agree with the json.
TEST_P(RulesCommand, CsvFieldsAreTheJsonRecords) {
  const RuleRun& run = GetParam();
  const std::vector<Week> weeks = someWeeks(run.workDays, 7u + run.workDays, 12);
  const std::string args = (run.workDays == 4 ? "--four" : "--five") +
                           std::string(" --explain --cover --weekends-off ") +
                           std::to_string(run.rule.weekends) + "/" + std::to_string(run.rule.weeks);
  const Ran csv = runRotaplan(args + " --format csv", linesOf(weeks));
  const Ran js = runRotaplan(args + " --format json", linesOf(weeks));
  ASSERT_EQ(csv.status, 0) << csv.err;
  const std::vector<std::string> rows = splitText(csv.out, '\n');
  const std::vector<std::string> header = splitText(rows[0], ',');
  const std::vector<json> got = records(js.out);
  // One row for each record and one for the header, which is why record i is compared with row i +
  // 1.
  ASSERT_EQ(rows.size(), got.size() + 1);
  for (std::size_t i = 0; i < got.size(); ++i) {
    std::map<std::string, std::string> field;
    // The added comma closes the last cell as well, so that an empty cell at the end of a row
    // still stands before a comma.
    const std::vector<std::string> cells = splitText(rows[i + 1] + ",", ',');
    for (std::size_t c = 0; c < header.size(); ++c)
      field[header[c]] = c < cells.size() ? cells[c] : "";
    const json& r = got[i];
    // Strict on purpose of the checks: at() throws if the header lacks the column and stoi throws
    // if the cell is empty, so neither can pass for a zero.
    const auto number = [&](const std::string& name) { return std::stoi(field.at(name)); };
    EXPECT_EQ(number("weekendsNeeded"), r["weekendRule"]["needed"]);
    EXPECT_EQ(number("exchangeMeetsWeekendRule"), r["weekendRule"]["exchangeMeets"] ? 1 : 0);
    EXPECT_EQ(number("mostWeekendsOff"), r["weekendRule"]["most"]);
    EXPECT_EQ(number("weekendRuleReached"), r["weekendRule"]["reached"] ? 1 : 0);
    EXPECT_EQ(number("bestSplitRuns"), r["best"]["splitRuns"]);
    // Rebuilds the one csv cell from the json list: corners of 2 weekends off with 0 split runs
    // and 4 with 3 become "2:0 4:3".
    std::string corners;
    for (const json& c : r["explain"]["weekendTradeOff"]) {
      if (!corners.empty()) corners.push_back(' ');
      corners.append(std::to_string(c["weekendsOff"].get<int>()));
      corners.push_back(':');
      corners.append(std::to_string(c["splitRuns"].get<int>()));
    }
    EXPECT_EQ(field.at("weekendTradeOff"), corners);
    // A cover that does not exist leaves its cell empty rather than 0, and number() could not read
    // the other cover cells.
    if (!r["cover"]["exists"]) {
      EXPECT_EQ(field.at("coverRunCount"), "");
      continue;
    }
    EXPECT_EQ(number("coverRunCount"), r["cover"]["runCount"]);
    // Days count from Monday as 0, so 5 is Saturday.
    EXPECT_EQ(number("coverSpareSa"), r["cover"]["spareByDay"][5]);
    EXPECT_EQ(number("coverSplitRuns"), r["cover"]["assignment"]["splitRuns"]);
  }
}

// The rules run from one weekend in four up to 3/3, every weekend off, so that both rules that are
// met and rules that are hard to meet come up.
INSTANTIATE_TEST_SUITE_P(Rules, RulesCommand,
                         testing::Values(RuleRun{4, {1, 4}}, RuleRun{5, {1, 4}}, RuleRun{4, {1, 2}},
                                         RuleRun{5, {2, 3}}, RuleRun{4, {3, 3}}),
                         [](const testing::TestParamInfo<RuleRun>& one) {
                           // Gives names such as 4day_1_in_4. GoogleTest takes only letters,
                           // digits and underscores here, so the rule's slash is written as
                           // "_in_", and no two cases may share a name.
                           return std::to_string(one.param.workDays) + "day_" +
                                  std::to_string(one.param.rule.weekends) + "_in_" +
                                  std::to_string(one.param.rule.weeks);
                         });

// The report's text with the lines of each paragraph joined again.
std::string unwrapped(const std::string& text) {
  constexpr std::string_view kLineBreak = "\n         ";
  std::string joined;
  for (std::size_t at = 0; at < text.size();) {
    // Only a newline followed by the full indent counts as a wrapped line; other newlines stay, so
    // separate paragraphs are not run together.
    if (std::string_view(text).substr(at, kLineBreak.size()) == kLineBreak) {
      joined.push_back(' ');
      at += kLineBreak.size();
    } else {
      joined.push_back(text[at++]);
    }
  }
  return joined;
}

// The report says the rule's verdict and the cover in plain sentences.
TEST(RulesReport, SaysTheVerdictAndTheCover) {
  // The week holds 42 days of work, so runs of four days number at least 11. Half of 11, rounded
  // up, is 6 with the weekend off, leaving 5 for a Saturday that needs 6. With 12 runs, 6 are off
  // and 6 work.
  Ran ran = runRotaplan("--four --best --cover --weekends-off 1/2", "North: 6 6 6 6 6 6 6\n");
  ASSERT_EQ(ran.status, 0) << ran.err;
  ran.out = unwrapped(ran.out);
  // 10 runs, half of them to have the weekend off: the exchange's 4 fall
  // short, and no assignment of these days off has more than 4.
  for (const char* said : {"asks 5 of the 10 runs to have Saturday and Sunday off",
                           "The exchange's lines have 4: short of it.",
                           "No assignment of these days off has 5: the most is 4.",
                           "Full cover:", "Runs that leave no work uncovered: 12 "}) {
    EXPECT_NE(ran.out.find(said), std::string::npos) << said << "\n" << ran.out;
  }
}

// A rule no number of runs meets: work at the weekend, a weekend off every
// week.
TEST(RulesReport, NoCoverUnderAWeekendEveryWeek) {
  const Ran ran = runRotaplan("--five --cover --weekends-off 1/1 --format json", "1 1 1 1 1 1 1\n");
  ASSERT_EQ(ran.status, 0) << ran.err;
  // Compares the whole object, so a run count or any other figure beside "exists" would fail too.
  EXPECT_EQ(json::parse(ran.out).at("cover"), json::parse("{\"exists\":false}"));
}

// The rotation's verdict on its rules is the planner's, in json and csv.
TEST(RulesRotation, VerdictsAreThePlannersRotation) {
  const std::vector<Week> weeks = someWeeks(5, 11u, 10);
  const Ran ran = runRotaplan(
      "--five --best --rotation --min-work-days 3 --min-days-off 2 --weekends-off 1/4 --format "
      "json",
      linesOf(weeks));
  ASSERT_EQ(ran.status, 0) << ran.err;
  const std::vector<json> got = records(ran.out);
  planning::WeekPlanner planner(variantOf(5).engine);
  planning::LabourRules rules;
  // The rules repeat the options of the command line above one by one; a change to either has to
  // be made in both.
  rules.blocks.minWorkDays = 3;
  rules.blocks.minDaysOff = 2;
  rules.weekendsOff = {1, 4};
  planning::Questions asked;
  asked.best = asked.rotation = true;
  asked.rules = &rules;
  // The words the program writes for each verdict. "noneExists" is a proof, while "noneFound" says
  // only that the search ended without an order.
  const std::map<planning::OrderVerdict, std::string> keys = {
      {planning::OrderVerdict::Feasible, "feasible"},
      {planning::OrderVerdict::ProvenNone, "noneExists"},
      {planning::OrderVerdict::NoneFound, "noneFound"}};
  ASSERT_EQ(got.size(), weeks.size());
  for (std::size_t i = 0; i < weeks.size(); ++i) {
    const planning::Rotation& r = *planner.answer(weeks[i], asked).rotation;
    const json& j = got[i].at("rotation");
    EXPECT_EQ(j.at("verdict"), keys.at(r.verdict));
    EXPECT_EQ(j.at("rules").at("minDaysOff"), 2);
    EXPECT_EQ(j.at("rules").at("weekendsOff"), "1/4");
    // For these two lists only the lengths are compared, not what they hold.
    EXPECT_EQ(j.at("withoutRule").size(), r.withoutRule.size());
    EXPECT_EQ(j.at("faultyLines").size(), r.faultyLines.size());
    EXPECT_EQ(j.at("shortfall").at("weekendsShort"), r.shortfall.weekendsShort);
    EXPECT_EQ(j.at("figures").at("fewestWeekendsOff"), r.figures.fewestWeekendsOff);
  }
  const Ran csv = runRotaplan("--five --rotation --min-days-off 2 --format csv", "6 6 6 6 6 6 6\n");
  EXPECT_EQ(splitText(csv.out, '\n')[0],
            "source,label,position,pattern,Mo,Tu,We,Th,Fr,Sa,Su,verdict,minWorkDays,maxWorkDays,"
            "minDaysOff,maxDaysOff,weekendsOff,linesOf,rosterVerdict,rosterSplitRuns,"
            "rosterExtraSplitRuns,"
            "rosterSmallestMaxWorkDays");
  const std::string row = splitText(csv.out, '\n')[1];
  // The header names 22 columns, which 21 commas separate. The count works as long as no cell has
  // a comma inside it.
  EXPECT_EQ(std::count(row.begin(), row.end(), ','), 21) << "every row has every column";
}

}  // namespace
