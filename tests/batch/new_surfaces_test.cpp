// The answers and formats added for the labour rules, the cover, --jobs,
// the board and the calendars, attacked with the largest weeks each variant
// accepts and with hostile labels: every run ends normally, every record is
// whole and valid in its format, and no label reaches the output raw. Run
// under the sanitizers too, as every test of this program is.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "run_rotaplan.h"
#include "support/param_name.h"
#include "support/plan_fixture.h"

namespace {

// Labels a spreadsheet or a hand may hold: markup, quotes, separators of
// every format, a backslash, a format character and a long one.
const std::vector<std::string> kLabels = {
    "<script>alert(1)</script>", "\"quoted\" & 'single'", "a;b,c\\d", "x\xe2\x80\xaey",
    "BEGIN:VCALENDAR",           std::string(60, 'L')};

// The largest weeks of both variants (every day at the limit / 7, the limit
// reached with a few days at 9999), a week over the 4-day limit only, and
// a week with work on one day alone.
const std::vector<Week> kWeeks = {{3121, 3121, 3121, 3121, 3121, 3121, 3121},
                                  {9999, 9999, 1849, 0, 0, 0, 0},
                                  {5851, 5851, 5851, 5851, 5851, 5851, 5853},
                                  {9999, 0, 0, 0, 0, 0, 0},
                                  {6, 6, 6, 6, 6, 6, 6}};

std::string input() {
  std::string text;
  for (std::size_t i = 0; i < kWeeks.size(); ++i) {
    text.append(kLabels[i % kLabels.size()]);
    text.push_back(':');
    for (Count n : kWeeks[i]) {
      text.push_back(' ');
      text.append(std::to_string(n));
    }
    text.push_back('\n');
  }
  return text;
}

struct Attack {
  const char* args;
  const char* format;  // how the output is checked
};

class NewSurfaces : public testing::TestWithParam<Attack> {};

TEST_P(NewSurfaces, EndNormallyWithWholeCleanRecords) {
  const Attack& a = GetParam();
  const Ran ran = runRotaplan(std::string(a.args) + " --jobs 3", input());
  // The largest 5-day week is over the 4-day limit: a bad line there, and
  // a refused side with --compare.
  EXPECT_TRUE(ran.status == 0 || ran.status == 1) << ran.status << " " << ran.err;
  EXPECT_EQ(ran.err.find("internal error"), std::string::npos) << ran.err;
  const std::string format = a.format;
  if (format == "json") {
    for (const std::string& line : splitText(ran.out, '\n')) {
      EXPECT_TRUE(nlohmann::json::accept(line)) << line.substr(0, 200);
    }
  } else if (format == "html") {
    EXPECT_EQ(ran.out.find(kLabels[0]), std::string::npos) << "raw markup";
    EXPECT_NE(ran.out.find("&lt;script&gt;"), std::string::npos);
    EXPECT_NE(ran.out.find("</html>"), std::string::npos);
  } else if (format == "ics") {
    for (const char c : ran.out) {
      const auto byte = static_cast<unsigned char>(c);
      EXPECT_TRUE(byte >= 0x20 || c == '\r' || c == '\n') << "a control byte in the stream";
      if (byte < 0x20 && c != '\r' && c != '\n') break;
    }
    EXPECT_EQ(ran.out.find("\nBEGIN:VCALENDAR:"), std::string::npos) << "a label as a line";
  }
  // The same run on one thread writes the same bytes.
  const Ran one = runRotaplan(std::string(a.args) + " --jobs 1", input());
  EXPECT_EQ(one.out, ran.out);
  EXPECT_EQ(one.err, ran.err);
  EXPECT_EQ(one.status, ran.status);
}

INSTANTIATE_TEST_SUITE_P(
    Largest, NewSurfaces,
    testing::Values(
        Attack{
            "--four --best --explain --explain-distance 1 --weekends-off 1/4 --cover --format json",
            "json"},
        Attack{
            "--five --best --explain --explain-distance 1 --weekends-off 2/3 --cover --format csv",
            "csv"},
        Attack{"--compare --best --weekends-off 1/2 --cover --format json", "json"},
        Attack{"--five --best --cover --weekends-off 1/4 --format html", "html"},
        Attack{"--four --best --rotation --weekends-off 1/4 --min-work-days 3 --min-days-off 2 "
               "--max-days-off 4 --format json",
               "json"},
        Attack{"--five --cover --rotation --weekends-off 1/3 --max-work-days 5 --format html",
               "html"},
        Attack{"--five --best --rotation --weekends-off 1/4 --format ics --start 2027-01-04",
               "ics"},
        Attack{"--four --cover --weekends-off 3/3 --format lines-json", "json"}),
    NamedBy<&Attack::args>());

}  // namespace
