/*
 * Runs the command-line program and checks its exit status, standard output and standard error.
 * The CSV and JSON tests read the records back and compare them with a calculation made here
 * through computeWeek, so the program and the engine have to agree. Further tests cover page
 * layout, bad lines, unreadable files, failed writes, start dates, the wording of the board and a
 * table of option combinations. In them status 0 means success, 1 means input or output that
 * failed, and 2 means a refused command line.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "output/count_form.h"
#include "output/variant_texts.h"
#include "run_rotaplan.h"
#include "support/param_name.h"
#include "support/plan_fixture.h"

namespace {

using Patterns = std::map<std::string, Count>;

// The weeks range from empty to large: their totals are 42, 0, 3, 40, 11124 and 590. All lie below
// the 4-day limit of 21847, so both variants accept each week and the number of records equals the
// number of weeks.
const std::vector<Week> kWeeks = {{6, 6, 6, 6, 6, 6, 6},
                                  {0, 0, 0, 0, 0, 0, 0},
                                  {3, 0, 0, 0, 0, 0, 0},
                                  {20, 5, 5, 5, 5, 0, 0},
                                  {15, 3112, 2253, 1431, 1077, 1775, 1461},
                                  {100, 100, 100, 100, 100, 50, 40}};

std::string weekLines(const std::vector<Week>& weeks) {
  std::string text = "# the weeks\n\n";
  for (const Week& w : weeks) {
    // A comma and a blank follow the first six counts, and the line end follows the seventh.
    for (int d = 0; d < 7; ++d) text += std::to_string(w[d]) + (d < 6 ? ", " : "\n");
  }
  return text;
}

// The parameter is the length of the working week, 4 or 5; the tests derive both the option and
// the expected Variant from it.
class Formats : public testing::TestWithParam<int> {};

// Looks cells up by column name, so the order of the columns may change without breaking the
// comparison, but a renamed, added or dropped column fails.
TEST_P(Formats, CsvReadsBackAsTheCalculation) {
  const Variant& v = variantOf(GetParam());
  // The two variants also spell the format option differently, with a blank and with an equals
  // sign, so both spellings are exercised.
  const Ran run =
      runRotaplan(GetParam() == 4 ? "--four --format csv --best" : "--five --format=csv --best",
                  weekLines(kWeeks));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> rows = splitText(run.out, '\n');
  // One row more than there are weeks, for the header.
  ASSERT_EQ(rows.size(), kWeeks.size() + 1);
  const std::vector<std::string> header = splitText(rows[0], ',');
  std::map<std::string, std::size_t> column;
  for (std::size_t i = 0; i < header.size(); ++i) column[header[i]] = i;
  const std::size_t patterns = pattern_codes::all(v.engine.offDaysPerRun).size();
  // 2 are source and label; 21 are the seven days, the seven extras and the seven figures from
  // weeklyRuns to splitPercent2; 1 is weekendsOff. Then come one column per pattern, three figures
  // of the best assignment and one best column per pattern.
  ASSERT_EQ(header.size(), 2 + 21 + 1 + patterns + 3 + patterns);
  ASSERT_EQ(column.size(), header.size()) << "every column has its own name";

  for (std::size_t w = 0; w < kWeeks.size(); ++w) {
    // A fresh state for each week, so that no figure of the week before can carry over.
    CalcState s(v.engine);
    computeWeek(s, v, kWeeks[w]);  // as the interactive program works it out
    const std::vector<std::string> cells = splitText(rows[w + 1], ',');
    ASSERT_EQ(cells.size(), header.size()) << rows[w + 1];
    // Reads a cell as a number. For an unknown name the check reports it first; column[name] then
    // inserts index 0, and stoi throws on the source cell, which starts with a dash and a colon.
    const auto at = [&](const std::string& name) {
      EXPECT_TRUE(column.count(name)) << name;
      return std::stoi(cells.at(column[name]));
    };
    const char* days[7] = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};
    // Days count from 1 in the state but from 0 in the week and in the names, hence d - 1.
    for (int d = 1; d <= 7; ++d) {
      EXPECT_EQ(at(days[d - 1]), kWeeks[w][d - 1]);
      EXPECT_EQ(at(std::string("extras") + days[d - 1]), s.extrasByDay[d]);
    }
    EXPECT_EQ(cells[column["source"]],
              "-:" + std::to_string(w + 3));  // after a comment and a blank
    // The label is empty because weekLines writes no name and colon before the counts.
    EXPECT_EQ(cells[column["label"]], "");
    EXPECT_EQ(at("weeklyRuns"), s.weeklyRuns);
    EXPECT_EQ(at("runCount"), s.runCount);
    EXPECT_EQ(at("totalExtras"), s.totalExtras);
    EXPECT_EQ(at("splitCount1"), s.splitCount1);
    EXPECT_EQ(at("splitPercent1"), s.splitPercent1);
    EXPECT_EQ(at("splitCount2"), s.splitCount2);
    EXPECT_EQ(at("splitPercent2"), s.splitPercent2);
    EXPECT_EQ(at("weekendsOff"), weekendRuns(s, v.engine.offDaysPerRun));
    // The best assignment has no counterpart in the state, so its weekend figure is checked
    // against the sum of its own pattern columns that hold a weekend off.
    Count bestWeekends = 0;
    for (int code : pattern_codes::all(v.engine.offDaysPerRun)) {
      if (hasWeekendOff(code)) bestWeekends += at("best " + patternText(s, v, code));
    }
    EXPECT_EQ(at("bestWeekendsOff"), bestWeekends);
    Count bestRuns = 0;
    for (int code : pattern_codes::all(v.engine.offDaysPerRun)) {
      const std::string text = patternText(s, v, code);
      // CSV has a column for each pattern even when its count is 0, so each code can be looked up
      // here.
      EXPECT_EQ(at(text), s.patternCount[code]) << text;
      bestRuns += at("best " + text);
    }
    // The best assignment gives the same runs other days off; it must neither lose nor add a run.
    EXPECT_EQ(bestRuns, s.runCount);
    // An upper bound rather than an equality: the best may tie with the exchange method but must
    // not split more runs than it does.
    EXPECT_LE(at("bestSplitRuns"), exchangeSplitRuns(s, v));
  }
}

// Makes the same comparison for JSON, which has one object per week and no header line. The option
// order differs between the variants, to show that it does not matter.
TEST_P(Formats, JsonReadsBackAsTheCalculation) {
  const Variant& v = variantOf(GetParam());
  const std::string args =
      GetParam() == 4 ? "--four --format json --best" : "--best --format json --five";
  const Ran run = runRotaplan(args, weekLines(kWeeks));
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = splitText(run.out, '\n');
  ASSERT_EQ(lines.size(), kWeeks.size());
  for (std::size_t w = 0; w < kWeeks.size(); ++w) {
    CalcState s(v.engine);
    computeWeek(s, v, kWeeks[w]);  // as the interactive program works it out
    const nlohmann::json j = nlohmann::json::parse(lines[w]);
    // Shifts the extras from day numbers 1 to 7 into a list from 0, the shape of the JSON array.
    std::vector<Count> days(kWeeks[w].begin(), kWeeks[w].end()), extras;
    for (int d = 1; d <= 7; ++d) extras.push_back(s.extrasByDay[d]);
    EXPECT_EQ(j.at("days").get<std::vector<Count>>(), days);
    EXPECT_EQ(j.at("extrasByDay").get<std::vector<Count>>(), extras);
    EXPECT_EQ(j.at("weeklyRuns"), s.weeklyRuns);
    EXPECT_EQ(j.at("runCount"), s.runCount);
    EXPECT_EQ(j.at("totalExtras"), s.totalExtras);
    EXPECT_EQ(j.at("splitCount1"), s.splitCount1);
    EXPECT_EQ(j.at("splitPercent1"), s.splitPercent1);
    EXPECT_EQ(j.at("splitCount2"), s.splitCount2);
    EXPECT_EQ(j.at("splitPercent2"), s.splitPercent2);
    EXPECT_EQ(j.at("weekendsOff"), weekendRuns(s, v.engine.offDaysPerRun));
    EXPECT_EQ(j.at("source"), "-:" + std::to_string(w + 3));
    EXPECT_EQ(j.at("label"), "");
    // JSON leaves out patterns with a count of 0, so the expected map holds just the positive
    // ones. A zero written out would make the maps differ.
    Patterns expected;
    for (int code : pattern_codes::all(v.engine.offDaysPerRun)) {
      if (s.patternCount[code] > 0) expected[patternText(s, v, code)] = s.patternCount[code];
    }
    EXPECT_EQ(j.at("patterns").get<Patterns>(), expected);

    const nlohmann::json& best = j.at("best");
    // Both sums are rebuilt from the best patterns, so the summary figures are tested against the
    // detail beside them.
    Count runs = 0, weekends = 0;
    for (const auto& [text, n] : best.at("patterns").get<Patterns>()) {
      EXPECT_GT(n, 0) << text;
      runs += n;
      // Here the weekend is recognised by the pattern's text, while the CSV test goes by its code.
      if (text.ends_with("Sa/Su")) weekends += n;
    }
    EXPECT_EQ(best.at("weekendsOff"), weekends);
    EXPECT_EQ(runs, s.runCount);
    EXPECT_LE(best.at("splitRuns").get<Count>(), exchangeSplitRuns(s, v));
    // The second split count is a part of the split runs and so cannot exceed them.
    EXPECT_LE(best.at("splitCount2").get<Count>(), best.at("splitRuns").get<Count>());
  }
}

// Two weeks are enough to show where one page ends and the next begins. The 5-day case names the
// report format, the 4-day case relies on it being the default.
TEST_P(Formats, ReportPagesFollowOneAnother) {
  const Ran run = runRotaplan(GetParam() == 4 ? "--four" : "--five --format report",
                              weekLines({{6, 6, 6, 6, 6, 6, 6}, {1, 2, 3, 4, 5, 6, 7}}));
  ASSERT_EQ(run.status, 0) << run.err;
  // Lines end in a newline alone, without a carriage return.
  EXPECT_EQ(run.out.find('\r'), std::string::npos);
  // Each page ends with its form feed, so a spooler prints one page per week.
  const std::vector<std::string> lines = splitText(run.out, '\n');
  // Each page: the source line, the 59 lines of the printed page (the last
  // its form feed) and the four of the section with the weekends off.
  ASSERT_EQ(lines.size(), 2 * 64u);
  // The left margin of the page is nine blanks, and the source line has it too.
  const std::string tab(9, ' ');
  const std::string title = tab + reportTitle(variantOf(GetParam()).texts);
  EXPECT_EQ(lines[0], tab + "-:3");
  EXPECT_EQ(lines[1], title);
  // The form feed stands alone on the last of 64 lines, index 63. The second page repeats the
  // layout 64 lines on: source at 64, title at 65, form feed at 127.
  EXPECT_EQ(lines[63], "\f");
  EXPECT_EQ(lines[64], tab + "-:4");
  EXPECT_EQ(lines[65], title);
  EXPECT_EQ(lines[127], "\f");
  // Exactly one form feed per week; one more anywhere would eject an extra page.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\f'), 2);
}

// Guards against output that depends on timing or on an unstable order, by comparing two complete
// runs on the same input.
TEST_P(Formats, AreTheSameBytesOnEveryRun) {
  const std::string args =
      std::string(GetParam() == 4 ? "--four" : "--five") + " --format json --best";
  const std::string input = weekLines(kWeeks);
  EXPECT_EQ(runRotaplan(args, input).out, runRotaplan(args, input).out);
}

// The tests treat 4 as --four and take the other value as --five, so a new value here needs its
// own branch in them.
INSTANTIATE_TEST_SUITE_P(BothVariants, Formats, testing::Values(4, 5));

// Bad lines are reported with their line number; the other weeks are written.
TEST(BadInput, IsReportedAndPassedOver) {
  const std::string input =
      "6 6 6 6 6 6 6\n"           // 1
      "1 2 3 4 5 6\n"             // 2: six numbers
      "# comment\n"               // 3
      "1 2 three 4 5 6 7\n"       // 4: not a number
      "\n"                        // 5
      "1 2 3 4 5 6 10000\n"       // 6: outside the day range
      "9999 9999 1850 0 0 0 0\n"  // 7: over the 4-day weekly limit
      "9999 9999 1849 0 0 0 0\n"  // 8: at the limit
      "7 7 7 7 7 7 0";            // 9, without a line end
  const Ran run = runRotaplan("--four --format csv", input);
  // One bad line is enough for status 1, even though the good weeks are still written.
  EXPECT_EQ(run.status, 1);
  const std::vector<std::string> rows = splitText(run.out, '\n');
  ASSERT_EQ(rows.size(), 4u);
  // The two commas in a row enclose the empty label. The closing comma belongs to the comparison:
  // without it a last day of 60 would also match.
  EXPECT_EQ(rows[1].substr(0, 19), "-:1,,6,6,6,6,6,6,6,");
  // 9999 + 9999 + 1849 is 21847, exactly the limit, which is still accepted.
  EXPECT_EQ(rows[2].substr(0, 24), "-:8,,9999,9999,1849,0,0,");
  EXPECT_EQ(rows[3].substr(0, 19), "-:9,,7,7,7,7,7,7,0,");
  const std::vector<std::string> errors = splitText(run.err, '\n');
  ASSERT_EQ(errors.size(), 4u) << run.err;
  const std::string from = "rotaplan: -:";
  EXPECT_EQ(errors[0], from + "2: expected seven whole numbers (Mo to Su), found 6");
  EXPECT_EQ(errors[1], from + "4: \"three\" is not a whole number");
  EXPECT_EQ(errors[2], from + "6: Su is 10000, outside 0..9999");
  // 9999 + 9999 + 1850 is 21848, one over the limit.
  EXPECT_EQ(errors[3], from + "7: the weekly total 21848 exceeds the limit of 21847");
}

// Tests the 5-day limit on both sides. Six days of 5851 make 35106; 5853 more gives 40959, which
// is accepted, and 5854 gives 40960, which is refused.
TEST(BadInput, FiveDayLimit) {
  const Ran run = runRotaplan("--five --format json",
                              "5851 5851 5851 5851 5851 5851 5853\n"
                              "5851 5851 5851 5851 5851 5851 5854\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(splitText(run.out, '\n').size(), 1u);
  EXPECT_EQ(run.err, "rotaplan: -:2: the weekly total 40960 exceeds the limit of 40959\n");
}

TEST(Files, AreReadInOrderAndUnreadableOnesReported) {
  // The inputs tell themselves apart by their counts, 1 to 4, so the first day of each record
  // shows where it came from.
  const std::string a = tempPath("a.txt"), b = tempPath("b.txt"), missing = tempPath("missing");
  writeFile(a, "1 1 1 1 1 1 1\n2 2 2 2 2 2 2\n");
  // The second file has carriage returns and a bad first line, and separates its counts with
  // commas alone.
  writeFile(b, "x\r\n3,3,3,3,3,3,3\r\n");
  ::unlink(missing.c_str());
  // A missing file and a folder stand between the two good files, and the lone dash at the end
  // asks for standard input. Reading must go on after each failure.
  const Ran run = runRotaplan("--five --format json '" + a + "' '" + missing + "' '" +
                                  testing::TempDir() + "' '" + b + "' - ",
                              "4 4 4 4 4 4 4\n");
  EXPECT_EQ(run.status, 1);
  const std::vector<std::string> lines = splitText(run.out, '\n');
  // Two weeks from the first file, one from the second and one from standard input, in the order
  // of the arguments.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(nlohmann::json::parse(lines[0]).at("days")[0], 1);
  EXPECT_EQ(nlohmann::json::parse(lines[1]).at("days")[0], 2);
  EXPECT_EQ(nlohmann::json::parse(lines[2]).at("days")[0], 3);
  EXPECT_EQ(nlohmann::json::parse(lines[3]).at("days")[0], 4);
  const std::vector<std::string> errors = splitText(run.err, '\n');
  ASSERT_EQ(errors.size(), 3u) << run.err;
  // An unreadable file is reported by its path with the system's reason and no line number; a bad
  // line has path and number.
  EXPECT_EQ(errors[0], "rotaplan: " + missing + ": cannot read: No such file or directory");
  EXPECT_EQ(errors[1], "rotaplan: " + testing::TempDir() + ": cannot read: Is a directory");
  // The quoted word is x alone, so the carriage return at the end of the line was removed before
  // the message was made.
  EXPECT_EQ(errors[2], "rotaplan: " + b + ":1: \"x\" is not a whole number");
}

// Output that cannot be written, at the end or in the middle of the weeks.
TEST(Output, AFailedWriteIsAnError) {
  // Writes to this device fail for lack of space; where it is not available the test is skipped,
  // not failed.
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  std::string many;
  for (int i = 0; i < 1000; ++i) many += "6 6 6 6 6 6 6\n";  // pages beyond the buffer
  // The short input can fail as late as the final flush, the long one while weeks are still being
  // written. Both must end the same way.
  for (const std::string& input : {std::string("1 1 1 1 1 1 1\n"), many}) {
    const std::string in = tempPath("in"), err = tempPath("err");
    writeFile(in, input);
    // The command is put together here because standard output has to go to the full device. The
    // redirection of standard error empties its file at the start of each round.
    const std::string command =
        std::string("'") + ROTAPLAN_BINARY + "' --four <'" + in + "' >/dev/full 2>'" + err + "'";
    // std::system gives a wait status, not the exit code, so it has to be decoded before the
    // comparison.
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    // Comparing the whole text shows that the failure is reported once, not once per week.
    EXPECT_EQ(readFile(err), "rotaplan: cannot write the output: No space left on device\n");
  }
}

// A usage error is its own line, then where to read more; never the whole
// synopsis under it.
TEST(UsageError, IsItsOwnLineAndWhereToReadMore) {
  // The empty string stands for a call without arguments. The others are an unknown option, an
  // unknown format, a missing companion option and a value out of range.
  for (const char* args : {"", "--four --fast", "--four --format xml",
                           "--five --rotation --format ics", "--four --weekends-off 5/4"}) {
    const Ran run = runRotaplan(args);
    EXPECT_EQ(run.status, 2) << args;
    // Two line ends mean two lines: the error and the pointer to the help.
    ASSERT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
    EXPECT_TRUE(run.err.starts_with("rotaplan: ")) << run.err;
    EXPECT_TRUE(run.err.ends_with("\nTry 'rotaplan --help' for more.\n")) << run.err;
    // Standard output stays empty, so a program reading it does not take an error for data.
    EXPECT_EQ(run.out, "");
  }
}

// A --start that is no Monday is said on standard error with the Monday the
// weeks start on; a Monday is said nothing of.
TEST(Start, ThatIsNoMondayIsSaidWithTheMondayUsed) {
  const std::string week = "North: 6 6 6 6 6 6 6\n";
  // 2027-01-04 is a Monday, so the 6th is a Wednesday. The start moves forward to the 11th, never
  // back to the 4th.
  const Ran wednesday = runRotaplan("--five --rotation --format ics --start 2027-01-06", week);
  // The moved date is a notice, not an error, so the status stays 0.
  EXPECT_EQ(wednesday.status, 0);
  EXPECT_EQ(wednesday.err,
            "rotaplan: --start 2027-01-06 is a Wednesday: the first week is that of Monday "
            "2027-01-11\n");
  // Checks year and month alone, since the day of an event depends on the roster as well.
  EXPECT_NE(wednesday.out.find("DTSTART;VALUE=DATE:202701"), std::string::npos);
  // The day before a new year: the next Monday is one day on and lies in another month and year.
  const Ran sunday = runRotaplan("--five --rotation --format dates --start 2028-12-31", week);
  EXPECT_EQ(sunday.err,
            "rotaplan: --start 2028-12-31 is a Sunday: the first week is that of Monday "
            "2029-01-01\n");
  // The data must begin on the announced Monday too, not just the message.
  EXPECT_TRUE(sunday.out.starts_with("date,label,position,operator,duty\n2029-01-01,North,1,"))
      << sunday.out;
  const Ran monday = runRotaplan("--five --rotation --format ics --start 2027-01-04", week);
  EXPECT_EQ(monday.err, "");
}

// The board says in words the figures that are answers, not counts; the
// record's value stands beside the word.
TEST(Board, SaysYesOrNoAndNoneInWords) {
  // For exchangeMeets both true and false must turn up below, so the two weeks have to differ in
  // how the exchange method meets the rule of 1 weekend in 3.
  const Ran run = runRotaplan("--four --best --rotation --weekends-off 1/3 --format html",
                              "North depot: 11 13 12 7 2 2 7\nBusy weekend: 2 2 2 2 2 9 9\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("<th scope=\"row\">Met by the exchange</th><td "
                         "data-field=\"weekendRule.exchangeMeets\" data-value=\"true\">yes</td>"),
            std::string::npos);
  EXPECT_NE(run.out.find("<th scope=\"row\">Reached by the best</th><td "
                         "data-field=\"weekendRule.reached\" data-value=\"true\">yes</td>"),
            std::string::npos);
  EXPECT_NE(run.out.find("data-field=\"weekendRule.exchangeMeets\" data-value=\"false\">no</td>"),
            std::string::npos);
  // A gap of 0 is shown as none, while data-value keeps the number for programs that read the
  // page.
  EXPECT_NE(run.out.find("lines (weeks)</th><td data-field=\"rotation.largestWeekendGap\" "
                         "data-value=\"0\">none</td>"),
            std::string::npos);
  // A yes or no figure must not be followed by a tally of its answers.
  EXPECT_EQ(run.out.find("(1 yes, 0 no)"), std::string::npos);
  // The apostrophe is expected in its escaped form, as text is written into HTML.
  EXPECT_NE(run.out.find("Lines in the cycle (the roster&#39;s positions)"), std::string::npos);
}

// One call of the program with what it must give. The two texts are partial, so a message can be
// longer than the part tested here.
struct CommandLine {
  const char* args;
  int status;
  // An empty text matches whatever was written; it does not demand that the output be empty.
  const char* out;  // start of standard output
  // Empty has the same meaning here: it is found in any text.
  const char* err;  // part of standard error
};

class CommandLines : public testing::TestWithParam<CommandLine> {};

// Runs without input weeks, so a valid CSV call gives its header and a valid JSON call can give
// nothing at all.
TEST_P(CommandLines, GiveStatusAndText) {
  const Ran run = runRotaplan(GetParam().args);
  EXPECT_EQ(run.status, GetParam().status) << run.err;
  // Cuts the output to the length of the expected text; a shorter output stays whole and then
  // fails the comparison.
  EXPECT_EQ(run.out.substr(0, std::string(GetParam().out).size()), GetParam().out);
  EXPECT_NE(run.err.find(GetParam().err), std::string::npos) << run.err;
}

// Most rows are refusals with status 2. In the row with a double dash, --five after it is a file
// name, so the failure is one of reading, with status 1. The arguments go through a shell, which
// is how printf builds awkward titles; '%061d' gives 61 digits, one above the limit of 60.
// GoogleTest needs unique test names, yet "--help" and "--four --fast" each stand twice, so
// NamedBy has to tell repeated arguments apart.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLines,
    testing::Values(
        CommandLine{"--help", 0, "rotaplan works out the runs and days off of many weeks", ""},
        CommandLine{"--version", 0, "rotaplan 1.0\n", ""},
        CommandLine{"", 2, "",
                    "rotaplan: choose the week: --four or --five\nTry 'rotaplan --help'"},
        CommandLine{"--best --format csv", 2, "", "choose the week: --four or --five"},
        CommandLine{"--four --five", 2, "", "--four and --five exclude each other"},
        CommandLine{"--four --fast", 2, "", "unknown option '--fast'\nTry 'rotaplan --help'"},
        CommandLine{"--four --format xml", 2, "", "unknown format 'xml'"},
        CommandLine{"--four --format", 2, "", "--format needs a value"},
        CommandLine{"--four --format csv", 0,
                    "source,label,Mo,Tu,We,Th,Fr,Sa,Su,weeklyRuns,runCount,", ""},
        CommandLine{"--compare --format csv", 0, "source,label,Mo,Tu,We,Th,Fr,Sa,Su,four.error,",
                    ""},
        CommandLine{"--five --format lines", 0, "source,label,line,Mo,Tu,We,Th,Fr,Sa,Su\n", ""},
        CommandLine{"--five --format lines-json", 0, "", ""},
        CommandLine{"--four --explain-distance 9", 0, "", ""},
        CommandLine{"--four --explain-distance=0", 0, "", ""},
        CommandLine{"--four --explain-distance 10", 2, "", "--explain-distance takes a whole"},
        CommandLine{"--four --explain-distance -1", 2, "", "0..9, not '-1'"},
        CommandLine{"--four --explain-distance", 2, "", "--explain-distance needs a value"},
        CommandLine{"--compare --format lines", 2, "", "--compare does not go with --format"},
        CommandLine{"--four --explain --format lines-json", 2, "",
                    "--explain does not go with --format lines"},
        CommandLine{"--four --rotation --format lines", 2, "",
                    "--rotation does not go with --format lines"},
        CommandLine{"--compare --rotation", 2, "", "--rotation does not go with --compare"},
        CommandLine{"--five --rotation --explain", 2, "", "--rotation does not go with --explain"},
        CommandLine{"--help", 0,
                    "rotaplan works out the runs and days off of many weeks at once. For "
                    "example:\n  rotaplan --four weeks.txt | lp",
                    ""},
        CommandLine{"--explain", 2, "",
                    "choose the week: --four or --five\nTry 'rotaplan --help' for more.\n"},
        // Long options as getopt_long takes them: abbreviated, with = or a
        // blank before the value, anywhere among the files.
        CommandLine{"-h", 0, "rotaplan works out", ""}, CommandLine{"-V", 0, "rotaplan 1.0\n", ""},
        CommandLine{"--fou --form=csv", 0, "source,label,Mo,", ""},
        CommandLine{"--five --for csv --be", 0, "source,label,Mo,", ""},
        CommandLine{"- --four --format csv", 0, "source,label,Mo,", ""},
        CommandLine{"--four --rot --max-w 5 --format csv", 0, "source,label,position,", ""},
        CommandLine{"--four --ex", 2, "", "option '--ex' is ambiguous"},
        CommandLine{"--four --f", 2, "", "option '--f' is ambiguous"},
        CommandLine{"--four --best=yes", 2, "", "--best takes no value"},
        CommandLine{"--four -x", 2, "", "unknown option '-x'"},
        CommandLine{"--four --max-work-days 5", 2, "", "--max-work-days goes with --rotation"},
        CommandLine{"--four --rotation --max-work-days", 2, "",
                    "--max-work-days needs a number of days"},
        CommandLine{"--four -- --five", 1, "", "--five: cannot read"},
        // The labour rules: their values, their bounds, what they go with.
        CommandLine{"--four --weekends-off 1/4", 0, "", ""},
        CommandLine{"--four --weekends-off=4/4 --format csv", 0, "source,label,Mo,", ""},
        CommandLine{"--four --weekends-off 5/4", 2, "", "1 <= A <= B <= 52, not '5/4'"},
        CommandLine{"--four --weekends-off 1/53", 2, "", "not '1/53'"},
        CommandLine{"--four --weekends-off 0/4", 2, "", "not '0/4'"},
        CommandLine{"--four --weekends-off 1", 2, "", "--weekends-off takes A/B"},
        CommandLine{"--four --weekends-off 1/4x", 2, "", "not '1/4x'"},
        CommandLine{"--four --weekends-off", 2, "", "--weekends-off needs A/B"},
        CommandLine{"--four --min-days-off 2", 2, "", "--min-days-off goes with --rotation"},
        CommandLine{"--four --rotation --min-work-days 0", 2, "",
                    "--min-work-days takes a whole number of days from 1 to 13"},
        CommandLine{"--four --rotation --max-days-off 14", 2, "",
                    "--max-days-off takes a whole number of days from 1 to 13"},
        CommandLine{"--four --rotation --min-work-days 5 --max-work-days 4", 2, "",
                    "--min-work-days 5 is above --max-work-days 4"},
        CommandLine{"--five --rotation --min-days-off 3 --max-days-off 2", 2, "",
                    "--min-days-off 3 is above --max-days-off 2"},
        CommandLine{"--five --rotation --min-work-days 4 --min-days-off 2 --max-days-off 4", 0, "",
                    ""},
        // The roster board and the calendars of the rotation.
        CommandLine{"--four --format html", 0, "<!DOCTYPE html>\n<html lang=\"en\">", ""},
        CommandLine{"--compare --explain --format=html", 0, "<!DOCTYPE html>\n", ""},
        CommandLine{"--five --rotation --format ics --start 2027-01-06", 0, "", ""},
        CommandLine{"--five --rotation --format ics", 2, "",
                    "--format ics needs --start YYYY-MM-DD"},
        CommandLine{"--five --format ics --start 2027-01-06", 2, "",
                    "--format ics goes with --rotation"},
        CommandLine{"--four --start 2027-01-06", 2, "",
                    "--start goes with --format html, ics or dates"},
        CommandLine{
            "--five --rot --format ics --sta 2027-02-30", 2, "",
            "--start takes a date YYYY-MM-DD from 1900-01-01 to 2999-12-31, not '2027-02-30'"},
        CommandLine{"--five --rot --format ics --start", 2, "", "--start needs a date YYYY-MM-DD"},
        CommandLine{"--four --format htm", 2, "", "unknown format 'htm'; did you mean 'html'?"},
        CommandLine{"--four --format=HTML", 0, "<!DOCTYPE html>\n", ""},
        CommandLine{"--four --format Lines-JSON", 0, "", ""},
        CommandLine{"--four --format xls", 2, "", "unknown format 'xls' (report, csv,"},
        CommandLine{"--four --weekend-off 1/2", 2, "",
                    "unknown option '--weekend-off'; did you mean '--weekends-off'?\n"},
        CommandLine{"--four --rotaton", 2, "", "did you mean '--rotation'?"},
        CommandLine{"--four --fast", 2, "", "unknown option '--fast'\n"},
        CommandLine{"--four --format html --title 'Metro Transit'", 0, "<!DOCTYPE html>\n", ""},
        CommandLine{"--four --format html --start 2027-01-04", 0, "<!DOCTYPE html>\n", ""},
        CommandLine{"--four --format csv --title T", 2, "", "--title goes with --format html\n"},
        CommandLine{"--four --format html --title \"$(printf 'a\\tb')\"", 2, "",
                    "--title: the title holds a control character"},
        CommandLine{"--four --format html --title \"$(printf '%061d' 0)\"", 2, "",
                    "--title: the title is longer than 60 characters"},
        CommandLine{"--four --format html --title \"$(printf 'a\\342\\200\\256b')\"", 2, "",
                    "--title: the title holds an invisible control of the text's direction"},
        CommandLine{"--four --format html --operators /dev/null", 2, "",
                    "--operators goes with --rotation"},
        CommandLine{"--four --operators /dev/null", 2, "",
                    "--operators goes with --format html, ics or dates"},
        CommandLine{"--five --rotation --format html --operators /nonexistent/names", 2, "",
                    "--operators /nonexistent/names: cannot read: No such file or directory"},
        CommandLine{"--five --rotation --format html --output-dir x", 2, "",
                    "--output-dir goes with --format ics"},
        CommandLine{"--five --rotation --format ics --start 2027-01-04 --position 0", 2, "",
                    "--position takes a position of the cycle from 1 to 520, not '0'"},
        CommandLine{"--five --rotation --format ics --start 2027-01-04 --position 1", 0,
                    "BEGIN:VCALENDAR\r\n", ""},
        CommandLine{"--five --rotation --format ics --start 2027-01-04 --weeks 2", 2, "",
                    "--weeks goes with --format dates"},
        CommandLine{"--five --rotation --format dates --start 2027-01-04 --weeks 521", 2, "",
                    "--weeks takes a number of weeks from 1 to 520"},
        CommandLine{"--five --rotation --format dates --start 2027-01-04 --weeks 2", 0,
                    "date,label,position,operator,duty\n", ""},
        CommandLine{"--five --rotation --format dates", 2, "",
                    "--format dates needs --start YYYY-MM-DD"},
        CommandLine{"--five --format dates --start 2027-01-04", 2, "",
                    "--format dates goes with --rotation"},
        CommandLine{"--five --rotation --format ics --start 2027-01-04 --output-dir /dev/null", 2,
                    "", "--output-dir /dev/null: is there, and no folder"},
        CommandLine{"--five --rotation --format ics --start 2027-01-04 --output-dir /no/such/d", 2,
                    "", "--output-dir /no/such/d: cannot make the folder: No such file"},
        // Reading and running.
        CommandLine{"--four --jobs 0 --format csv", 0, "source,label,Mo,", ""},
        CommandLine{"--four --jobs=256 --format csv", 0, "source,label,Mo,", ""},
        CommandLine{"--four --jobs 257", 2, "", "--jobs takes a number of weeks worked at once"},
        CommandLine{"--four --jobs -1", 2, "", "1..256, or 0 for one per core"},
        CommandLine{"--four --jobs x", 2, "", "--jobs takes"},
        CommandLine{"--four --jobs", 2, "", "--jobs needs a number"},
        CommandLine{"--four --separator ';' --format csv", 0, "source,label,Mo,", ""},
        CommandLine{"--four --sep tab --no-progress", 0, "", ""},
        CommandLine{"--four --separator '|'", 2, "",
                    "--separator takes ',', ';' or 'tab', not '|'"},
        CommandLine{"--four --separator", 2, "", "--separator needs a value"},
        CommandLine{"--four --progress=yes", 2, "", "--progress takes no value"}),
    NamedBy<&CommandLine::args>());

}  // namespace
