// Spreadsheets as the program reads them: every form of input gives its
// weeks, labels and sources, and the program's own csv reads back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "run_rotaplan.h"
#include "support/plan_fixture.h"

namespace {

// One input file, the options it is read with and what must come out. The case name also becomes
// the test's name, so it must be unique and made of letters, digits and underscores.
struct Form {
  const char* name;
  std::string file;     // the input file
  const char* options;  // after --five --format json
  // What every record gives, in order: label, Mo, source line.
  std::vector<std::tuple<std::string, int, int>> records;
  // Empty means that the run must print no message and exit with 0. The file's name is a
  // placeholder because tempPath gives the real path while the test runs.
  std::string err = "";  // the messages, with FILE for the file's name
};

void PrintTo(const Form& f, std::ostream* os) {
  *os << f.name;
}

class InputForms : public testing::TestWithParam<Form> {};

TEST_P(InputForms, GiveTheirWeeksLabelsAndSources) {
  const std::string path = tempPath("weeks.csv");
  writeFile(path, GetParam().file);
  const Ran run =
      runRotaplan(std::string("--five --format json ") + GetParam().options + " '" + path + "'");
  std::string err = GetParam().err;
  for (std::size_t at; (at = err.find("FILE")) != std::string::npos;) err.replace(at, 4, path);
  EXPECT_EQ(run.err, err);
  EXPECT_EQ(run.status, err.empty() || err.find(": warning: ") != std::string::npos ? 0 : 1);
  const std::vector<std::string> lines = splitText(run.out, '\n');
  ASSERT_EQ(lines.size(), GetParam().records.size()) << run.out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const nlohmann::json j = nlohmann::json::parse(lines[i]);
    const auto& [label, monday, line] = GetParam().records[i];
    EXPECT_EQ(j.at("label"), label);
    EXPECT_EQ(j.at("days")[0], monday);
    EXPECT_EQ(j.at("days")[6], 7);
    EXPECT_EQ(j.at("source"), path + ":" + std::to_string(line));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, InputForms,
    testing::Values(
        Form{"blank_separated",
             "1 2 3 4 5 6 7\n# note\nNorth: 2 2 3 4 5 6 7\n",
             "",
             {{"", 1, 1}, {"North", 2, 3}}},
        Form{"commas_with_label_first",
             "1,2,3,4,5,6,7\nNorth,2,2,3,4,5,6,7\n",
             "",
             {{"", 1, 1}, {"North", 2, 2}}},
        Form{"semicolons_quoted_label",
             "\"Depot; north\";3;2;3;4;5;6;7\n4;2;3;4;5;6;7\n",
             "",
             {{"Depot; north", 3, 1}, {"", 4, 2}}},
        Form{"tabs_with_header",
             "Depot\tMon\tTue\tWed\tThu\tFri\tSat\tSun\nEast\t5\t2\t3\t4\t5\t6\t7\n",
             "",
             {{"East", 5, 2}}},
        Form{"header_bom_crlf_extra_columns",
             "\xEF\xBB\xBFid,name,Monday,Tuesday,Wednesday,Thursday,Friday,Saturday,Sunday,"
             "notes\r\n17,West,6,2,3,4,5,6,7,\"a note,\r\nover two lines\"\r\n18,South,7,2,3,4,5,"
             "6,7,\r\n",
             "",
             {{"West", 6, 2}, {"South", 7, 3}}},  // rows as a spreadsheet shows them
        Form{"header_columns_in_any_order",
             "Su;Sa;Fr;Th;We;Tu;Mo;label\n7;6;5;4;3;2;8;\"Route \"\"8\"\"\"\n",
             "",
             {{"Route \"8\"", 8, 2}}},
        Form{"separator_given",
             "North;1;2;3;4;5;6;7\n9,2,3,4,5,6,7\n",
             "--separator ,",
             {{"", 9, 2}},
             "rotaplan: FILE:1: \"North;1;2;3;4;5;6;7\" is not a whole number\n"},
        Form{
            "bad_rows_say_what_works",
            "Depot;Mo;Tu;We;Th;Fr;Sa;Su\nNorth;1.234;2;3;4;5;6;7\nEast;1;2;3\nWest;1;2;3;4;5;6;7\n",
            "",
            {{"West", 1, 4}},
            "rotaplan: FILE:2: \"1.234\" is not a whole number: write numbers without thousands "
            "separators\nrotaplan: FILE:3: found 4 fields, expected at least 8 as in the "
            "header\n"},
        // One message, and no message for each row under it.
        Form{"a_header_without_every_day",
             "label,Mo,Tu,We,Th,Fr,Sa\nNorth,1,2,3,4,5,6,7\n",
             "",
             {},
             "rotaplan: FILE:1: the header names no Sunday (read as English); a header names "
             "each day once, in one language: English (Mo Tu We Th Fr Sa Su), German (Mo Di Mi "
             "Do Fr Sa So), French (lu ma me je ve sa di), Spanish (lu ma mi ju vi sá do), "
             "Italian (lu ma me gi ve sa do), Dutch (ma di wo do vr za zo) or Portuguese (seg ter "
             "qua qui sex sáb dom), in full or short, with or without a dot; the rows under it "
             "are passed over\n"},
        Form{"german_export",
             "Depot;Mo;Di;Mi;Do;Fr;Sa;So;Summe;Bemerkungen\r\nNord;1;2;3;4;5;6;7;28;\"zwei\r\n"
             "Zeilen\"\r\n\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\"\r\nSüd;2;2;3;4;5;6;7;"
             "29;\r\n"
             "Summe;3;4;6;8;10;12;14;57;\r\n",
             "",
             {{"Nord", 1, 2}, {"Süd", 2, 4}},
             "rotaplan: FILE:5: warning: a row of totals (labelled \"Summe\"), passed over\n"},
        Form{"totals_by_their_sums",
             "Depot,Mon,Tue,Wed,Thu,Fri,Sat,Sun\nA,1,2,3,4,5,6,7\nB,1,2,3,4,5,6,7\n,2,4,6,8,10,12,"
             "14\nC,3,2,3,4,5,6,7\n",
             "",
             {{"A", 1, 2}, {"B", 1, 3}, {"C", 3, 5}},
             "rotaplan: FILE:4: warning: a row of totals (each day the sum of the 2 weeks above), "
             "passed over\n"}),
    [](const testing::TestParamInfo<Form>& c) { return std::string(c.param.name); });

// The csv the program writes reads back as the same weeks and labels: the
// same rows again, but for their source.
TEST(OwnCsv, ReadsBackAsTheSameWeeks) {
  // Three forms of input in one text. The second label holds a comma and quotes, so the csv must
  // quote it to be read back.
  const std::string weeks =
      "North depot: 6 6 6 6 6 6 6\n"
      "\"Depot, \"\"south\"\"\",3121,3121,3121,3121,3121,3121,3120\n"
      "1 2 3 4 5 6 7\n";
  for (const char* args : {"--four --format csv --best", "--compare --format csv"}) {
    const Ran first = runRotaplan(args, weeks);
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string path = tempPath("own.csv");
    writeFile(path, first.out);
    const Ran again = runRotaplan(std::string(args) + " '" + path + "'");
    ASSERT_EQ(again.status, 0) << again.err;
    const std::vector<std::string> a = splitText(first.out, '\n'), b = splitText(again.out, '\n');
    // One header row and one row for each of the three weeks.
    ASSERT_EQ(a.size(), 4u);
    ASSERT_EQ(b.size(), a.size());
    EXPECT_EQ(b[0], a[0]);
    for (std::size_t i = 1; i < a.size(); ++i) {
      // -:N and path:N+1 (the header is the file's first line)
      EXPECT_EQ(a[i].substr(0, a[i].find(',')), "-:" + std::to_string(i));
      EXPECT_EQ(b[i].substr(0, b[i].find(',')), path + ":" + std::to_string(i + 1));
      // The source is the first column, so the text from the first comma on must match byte for
      // byte.
      EXPECT_EQ(b[i].substr(b[i].find(',')), a[i].substr(a[i].find(',')));
    }
  }
}

// The fields of one CSV record as RFC 4180 reads them, and whether each
// was quoted.
std::vector<std::pair<std::string, bool>> csvFields(const std::string& row) {
  std::vector<std::pair<std::string, bool>> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < row.size(); ++i) {
    const char c = row[i];
    if (quoted) {
      if (c == '"' && i + 1 < row.size() && row[i + 1] == '"') {
        fields.back().first += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back().first += c;
      }
    } else if (c == '"') {
      quoted = fields.back().second = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back().first += c;
    }
  }
  return fields;
}

// Labels and names that a spreadsheet opening a csv would evaluate reach
// every csv of the program after an apostrophe inside quotes, which the
// spreadsheet shows as text; no field begins with a formula's character
// bare; and the program's own csv reads back to the same labels.
TEST(OwnCsv, FormulaLikeTextsAreWrittenAsTextAndReadBack) {
  // The labels as the sheet holds them and as they are read: an apostrophe
  // before a formula-like text is a guard, read as the text.
  const std::vector<std::pair<std::string, std::string>> sheetLabels = {
      {"=SUM(A1:A2)", "=SUM(A1:A2)"}, {"+cmd|calc!A0", "+cmd|calc!A0"},
      {"-2 below", "-2 below"},       {"@SUM(1+1)", "@SUM(1+1)"},
      {"'=guarded", "=guarded"},      {"''-twice", "'-twice"},
      {"'plain", "'plain"},           {"a=b", "a=b"}};
  std::vector<std::string> labels;
  std::string sheet = "label,Mo,Tu,We,Th,Fr,Sa,Su\n";
  for (const auto& [held, label] : sheetLabels) {
    sheet += "\"" + held + "\",6,6,6,6,6,6,6\n";
    labels.push_back(label);
  }
  const std::string sheetPath = tempPath("formulas.csv"), names = tempPath("names.txt");
  writeFile(sheetPath, sheet);
  writeFile(names, "=HYPERLINK(\"x\")\n@me\nplain\n");
  const std::string in = " '" + sheetPath + "'";
  const std::string rotation = "--five --rotation --operators '" + names + "'";
  for (const std::string& args : {"--five --format csv" + in, "--five --format lines" + in,
                                  "--five --rotation --format csv" + in,
                                  rotation + " --format dates --start 2027-01-04 --weeks 1" + in}) {
    const Ran run = runRotaplan(args);
    ASSERT_EQ(run.status, 0) << args << run.err;
    const std::vector<std::string> rows = splitText(run.out, '\n');
    std::set<std::string> seen;
    for (std::size_t r = 1; r < rows.size(); ++r) {
      for (const auto& [field, quoted] : csvFields(rows[r])) {
        if (field.empty()) continue;
        if (field[0] == '\'') seen.insert(field);
        if (field[0] == '\'' && field.find_first_not_of('\'') < field.size() &&
            std::string("=+-@").find(field[field.find_first_not_of('\'')]) != std::string::npos) {
          EXPECT_TRUE(quoted) << args << ": " << rows[r];
        }
        EXPECT_EQ(std::string("=+-@\t\r").find(field[0]), std::string::npos)
            << args << ": " << rows[r];
      }
    }
    for (const std::string& label : labels) {
      const bool guarded = label != "'plain" && label != "a=b";  // the rest begin so
      EXPECT_EQ(seen.count("'" + label), guarded ? 1u : 0u) << args << ": " << label;
    }
    if (args.find("dates") != std::string::npos) {
      EXPECT_EQ(seen.count("'=HYPERLINK(\"x\")"), 1u) << run.out;
      EXPECT_EQ(seen.count("'@me"), 1u);
    }
  }
  const Ran csv = runRotaplan("--five --format csv" + in);
  const std::string own = tempPath("own.csv");
  writeFile(own, csv.out);
  const Ran again = runRotaplan("--five --format json '" + own + "'");
  ASSERT_EQ(again.status, 0) << again.err;
  std::vector<std::string> read;
  for (const std::string& line : splitText(again.out, '\n')) {
    read.push_back(nlohmann::json::parse(line)["label"].get<std::string>());
  }
  EXPECT_EQ(read, labels);
}

}  // namespace
