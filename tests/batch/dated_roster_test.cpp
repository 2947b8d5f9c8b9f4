// The dated roster (--format dates), the operators' names and the calendar
// files of --output-dir, run as from a shell: each row is the day of the
// line the position works that week, as the json record's cycle gives it;
// the names stand on their depot's positions; each file is one calendar.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "run_rotaplan.h"
#include "support/plan_fixture.h"

namespace {

const std::string kWeeks =
    "North depot: 6 6 6 6 6 6 6\n"
    "South, east: 20 5 5 5 5 0 0\n"
    "0 0 0 0 0 0 0\n"
    "11 13 12 7 2 2 7\n";

// The day `days` after the date YYYY-MM-DD, worked out by the C library.
std::string dayAfter(const std::string& date, int days) {
  std::tm t{};
  t.tm_year = std::stoi(date.substr(0, 4)) - 1900;
  t.tm_mon = std::stoi(date.substr(5, 2)) - 1;
  t.tm_mday = std::stoi(date.substr(8, 2)) + days;
  t.tm_hour = 12;
  const std::time_t at = timegm(&t);
  std::tm out{};
  gmtime_r(&at, &out);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &out);
  return text;
}

int weekdayOf(const std::string& date) {  // 0 = Monday
  std::tm t{};
  t.tm_year = std::stoi(date.substr(0, 4)) - 1900;
  t.tm_mon = std::stoi(date.substr(5, 2)) - 1;
  t.tm_mday = std::stoi(date.substr(8, 2));
  t.tm_hour = 12;
  const std::time_t at = timegm(&t);
  std::tm out{};
  gmtime_r(&at, &out);
  return (out.tm_wday + 6) % 7;
}

struct Cycle {
  std::string label;
  std::vector<std::string> lines;  // "OOWWWWW", Monday first
};

std::vector<Cycle> cyclesOf(const std::string& variant, const std::string& input) {
  const Ran run = runRotaplan(variant + " --rotation --format json", input);
  std::vector<Cycle> cycles;
  for (const std::string& record : splitText(run.out, '\n')) {
    const nlohmann::json j = nlohmann::json::parse(record);
    cycles.push_back({j.at("label"), j.at("rotation").at("lines").get<std::vector<std::string>>()});
  }
  return cycles;
}

struct Dated {
  const char* variant;
  const char* start;
  int weeks;  // 0: one turn of the cycle
};

class DatedRoster : public testing::TestWithParam<Dated> {};

// Row by row: the dates from the Monday on or after --start, a day after
// another, each with every position of the week's cycle in order, and the
// duty of the line the position works that week.
TEST_P(DatedRoster, IsEachPositionsDayOfItsLineThatWeek) {
  const Dated d = GetParam();
  const std::vector<Cycle> cycles = cyclesOf(d.variant, kWeeks);
  std::string args = std::string(d.variant) + " --rotation --format dates --start " + d.start;
  if (d.weeks > 0) args += " --weeks " + std::to_string(d.weeks);
  const Ran run = runRotaplan(args, kWeeks);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> rows = splitText(run.out, '\n');
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], "date,label,position,operator,duty");
  const std::string monday = dayAfter(d.start, (7 - weekdayOf(d.start)) % 7);
  std::size_t row = 1;
  for (const Cycle& cycle : cycles) {
    const std::size_t n = cycle.lines.size();
    const std::size_t weeks = d.weeks > 0 ? static_cast<std::size_t>(d.weeks) : n;
    for (std::size_t w = 0; w < weeks && n > 0; ++w) {
      for (int day = 0; day < 7; ++day) {
        for (std::size_t p = 0; p < n; ++p, ++row) {
          ASSERT_LT(row, rows.size());
          const std::string label =
              cycle.label.find(',') == std::string::npos ? cycle.label : "\"" + cycle.label + "\"";
          const bool off = cycle.lines[(p + w) % n][static_cast<std::size_t>(day)] == 'O';
          EXPECT_EQ(rows[row], dayAfter(monday, static_cast<int>(7 * w) + day) + "," + label + "," +
                                   std::to_string(p + 1) + ",," + (off ? "off" : "work"));
        }
      }
    }
  }
  EXPECT_EQ(row, rows.size());
}

INSTANTIATE_TEST_SUITE_P(Starts, DatedRoster,
                         testing::Values(Dated{"--five", "2027-01-04", 0},
                                         Dated{"--four", "2027-01-06", 3},
                                         Dated{"--five", "2028-02-27", 1},
                                         Dated{"--four", "2999-12-31", 2}));

// The names of a depot stand on its positions in order, the names without
// a depot on the other weeks', the rest are vacant; more names than
// positions are said on standard error.
TEST(Operators, StandOnTheirDepotsPositionsOnEveryFormat) {
  const std::string names = tempPath("names.txt");
  writeFile(names,
            "Ann\nBob\n"
            "South, east:\n"
            "Cleo\nDan\nEve\nFay\nGus\nHal\nIda\nJon\nKim\nLee\nMay\n");
  const std::vector<Cycle> cycles = cyclesOf("--five", kWeeks);
  ASSERT_EQ(cycles[1].lines.size(), 5u);  // South, east: 11 names for 5 positions
  const std::string run = "--five --rotation --operators '" + names + "' --start 2027-01-04";
  const Ran dates = runRotaplan(run + " --format dates --weeks 1", kWeeks);
  ASSERT_EQ(dates.status, 0) << dates.err;
  EXPECT_EQ(dates.err,
            "rotaplan: -:2: 11 operators are named for 5 positions: the last 6 stand on none\n");
  std::set<std::string> seen;
  for (const std::string& row : splitText(dates.out, '\n')) {
    if (row.starts_with("2027-01-04,")) seen.insert(row.substr(11, row.rfind(',') - 11));
  }
  EXPECT_TRUE(seen.contains("North depot,1,Ann"));
  EXPECT_TRUE(seen.contains("North depot,2,Bob"));
  EXPECT_TRUE(seen.contains("North depot,3,vacant"));
  EXPECT_TRUE(seen.contains("\"South, east\",1,Cleo"));
  EXPECT_TRUE(seen.contains("\"South, east\",5,Gus"));
  EXPECT_TRUE(seen.contains(",1,Ann"));  // the week without a label
  EXPECT_FALSE(seen.contains("\"South, east\",6,Hal"));
  const Ran ics = runRotaplan(run + " --format ics", kWeeks);
  EXPECT_EQ(ics.err, dates.err);
  EXPECT_NE(ics.out.find("SUMMARY:Day off: South\\, east\\, position 5 of 5 (Gus)\\, line "),
            std::string::npos);
  const Ran board = runRotaplan(run + " --format html", kWeeks);
  EXPECT_EQ(board.err, dates.err);
  EXPECT_NE(board.out.find("<td class=\"text operator\" data-field=\"operator\">Cleo</td>"),
            std::string::npos);
}

std::set<std::string> filesIn(const std::string& folder) {
  std::set<std::string> files;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return files;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") files.insert(name);
  }
  ::closedir(dir);
  return files;
}

void removeFolder(const std::string& folder) {
  for (const std::string& f : filesIn(folder)) std::remove((folder + "/" + f).c_str());
  ::rmdir(folder.c_str());
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// With --output-dir a file per position of every week, whatever the labels
// and names hold: each one calendar of that position's n events, named by
// the depot, the position and the operator; the output lists the files. The
// same with --jobs. A symbolic link in a file's place is not followed.
TEST(CalendarFiles, AreOneCalendarAPositionWhateverTheNamesHold) {
  const std::string weeks =
      "..: 6 6 6 6 6 6 6\n"
      "CON: 3 3 3 3 3 0 0\n"
      "a/b\\c*d?e: 3 3 3 3 3 0 0\n"
      "a-b-c-d-e: 3 3 3 3 3 0 0\n" +
      std::string(60, 'x') + ": 3 3 3 3 3 0 0\n";
  const std::string names = tempPath("names.txt");
  writeFile(names, "..\n/\nCON\n" + std::string(60, '\xc3') + "\nJane Doe\njane doe\n");
  // 60 bytes of 0xC3 are no UTF-8: refused as a name.
  const std::string folder = tempPath("calendars");
  removeFolder(folder);
  const std::string args =
      "--five --rotation --format ics --start 2027-01-04 --output-dir '" + folder + "'";
  const Ran bad = runRotaplan(args + " --operators '" + names + "'", weeks);
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find(":4: the name is not valid UTF-8"), std::string::npos) << bad.err;
  writeFile(names, "..\n/\nCON\nnul.txt\nJane Doe\njane doe\n");
  const Ran run = runRotaplan(args + " --operators '" + names + "'", weeks);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> listed = splitText(run.out, '\n');
  const std::set<std::string> files = filesIn(folder);
  EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), files);
  EXPECT_EQ(listed.size(), 8u + 4 * 3u);  // 8 positions, then four weeks of 3
  for (const std::string& file : files) {
    EXPECT_EQ(file.find_first_of("/\\*?: "), std::string::npos) << file;
    const std::string text = readFile(folder + "/" + file);
    EXPECT_EQ(count(text, "BEGIN:VCALENDAR"), 1u) << file;
    EXPECT_TRUE(text.ends_with("END:VCALENDAR\r\n")) << file;
    const std::size_t n = file.starts_with("w1-1_") ? 8 : 3;
    EXPECT_EQ(count(text, "BEGIN:VEVENT"), n) << file;
    EXPECT_EQ(count(text, "X-WR-CALNAME:"), 1u) << file;
  }
  // ".." and "/" leave nothing of themselves in a name; the calendar says them.
  EXPECT_NE(readFile(folder + "/w1-1_1.ics").find("X-WR-CALNAME:..\\, position 1 of 8: ..\r\n"),
            std::string::npos);
  EXPECT_NE(readFile(folder + "/w1-1_2.ics").find("position 2 of 8: /\r\n"), std::string::npos);
  EXPECT_NE(readFile(folder + "/w1-1_4_nul-txt.ics").find("position 4 of 8: nul.txt"),
            std::string::npos);
  const std::string con = readFile(folder + "/w1-2_CON_3_CON.ics");
  EXPECT_NE(con.find("X-WR-CALNAME:CON\\, position 3 of 3: CON\r\n"), std::string::npos) << con;
  EXPECT_NE(readFile(folder + "/w1-1_5_Jane-Doe.ics").find("position 5 of 8: Jane Doe"),
            std::string::npos);
  EXPECT_NE(readFile(folder + "/w1-1_6_jane-doe.ics").find("position 6 of 8: jane doe"),
            std::string::npos);

  const std::string other = tempPath("calendars-jobs");
  removeFolder(other);
  const Ran jobs = runRotaplan(
      "--five --rotation --format ics --start 2027-01-04 --jobs 4 "
      "--output-dir '" +
          other + "' --operators '" + names + "'",
      weeks);
  EXPECT_EQ(jobs.out, run.out);
  for (const std::string& file : files) {
    EXPECT_EQ(readFile(other + "/" + file), readFile(folder + "/" + file)) << file;
  }

  // A link planted where a file goes is not followed: the file it points
  // to stays as it was, and the week is reported.
  const std::string target = tempPath("target.txt");
  writeFile(target, "untouched");
  const std::string link = folder + "/w1-2_CON_1.ics";
  std::remove(link.c_str());
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  const Ran linked = runRotaplan(args, weeks);
  EXPECT_EQ(linked.status, 1);
  EXPECT_NE(linked.err.find("rotaplan: -:2: cannot write the calendar w1-2_CON_1.ics"),
            std::string::npos)
      << linked.err;
  EXPECT_EQ(readFile(target), "untouched");
  removeFolder(folder);
  removeFolder(other);
  std::remove(target.c_str());
}

// --position K alone: one calendar on standard output with that position's
// events of each week, or none for a week whose cycle is shorter, said so.
TEST(CalendarFiles, PositionAloneIsOneCalendar) {
  const Ran run =
      runRotaplan("--five --rotation --format ics --start 2027-01-04 --position 5", kWeeks);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(count(run.out, "BEGIN:VCALENDAR"), 1u);
  EXPECT_NE(run.out.find("X-WR-CALNAME:Days off of position 5\r\n"), std::string::npos);
  EXPECT_EQ(count(run.out, "North depot\\, position 5 of 8"), 8u);  // 8 lines, 8 events
  EXPECT_EQ(count(run.out, "South\\, east\\, position 5 of 5"), 5u);
  EXPECT_EQ(count(run.out, "-:4\\, position 5 of 9"), 9u);  // no label: the source
  EXPECT_EQ(count(run.out, "BEGIN:VEVENT"), 8u + 5u + 9u);
  EXPECT_EQ(run.err, "");
}

}  // namespace
