// The texts that the roster board and the calendars take from outside
// (labels, sources) as they reach the page and the stream, and the folding
// of the calendars' lines.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "batch/formats/calendar_date.h"
#include "batch/formats/html_text.h"
#include "batch/formats/ics_format.h"

namespace batch {
namespace {

// One outside text and what each writer must make of it. The texts are std::string, so that a case
// can hold a NUL byte; name ends up in the test's name and must be unique.
struct Escape {
  const char* name;
  std::string text;
  std::string html;
  std::string ics;
};

const std::string kReplacement = "\xEF\xBF\xBD";

class BoardTexts : public testing::TestWithParam<Escape> {};

TEST_P(BoardTexts, ReachThePageAsText) {
  std::string out = "<";
  appendHtmlText(out, GetParam().text);
  EXPECT_EQ(out, "<" + GetParam().html);
}

TEST_P(BoardTexts, ReachTheCalendarAsTextValues) {
  std::string out = "X:";
  appendIcsText(out, GetParam().text);
  EXPECT_EQ(out, "X:" + GetParam().ics);
}

// CR LF is one line end in the calendar but two character references on the page. The C1 control
// is one character of two bytes and gives one replacement; \xff and the unfinished \xc3 give one
// each, and the b after them is kept. The literals are split before a b because a hex escape would
// take it as another digit.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BoardTexts,
    testing::Values(
        Escape{"Plain", "North depot", "North depot", "North depot"},
        Escape{"Markup", "<b>x</b> & y", "&lt;b&gt;x&lt;/b&gt; &amp; y", "<b>x</b> & y"},
        Escape{"Quotes", "\"a\" 'b'", "&quot;a&quot; &#39;b&#39;", "\"a\" 'b'"},
        Escape{"IcsSpecials", "a,b;c\\d", "a,b;c\\d", "a\\,b\\;c\\\\d"},
        Escape{"LineEnds", "a\r\nb\nc\rd", "a&#13;&#10;b&#10;c&#13;d", "a\\nb\\nc\\nd"},
        Escape{"Tab", "a\tb", "a&#9;b", "a" + kReplacement + "b"},
        Escape{"ControlBytes",
               std::string("a\x01"
                           "b\x1b[2Jc\x7f",
                           9),
               "a" + kReplacement + "b" + kReplacement + "[2Jc" + kReplacement,
               "a" + kReplacement + "b" + kReplacement + "[2Jc" + kReplacement},
        Escape{"Nul", std::string("a\0b", 3), "a" + kReplacement + "b", "a" + kReplacement + "b"},
        Escape{"C1Control",
               "a\xc2\x85"
               "b",
               "a" + kReplacement + "b", "a" + kReplacement + "b"},
        Escape{"BadUtf8",
               "a\xff\xc3"
               "b",
               "a" + kReplacement + kReplacement + "b", "a" + kReplacement + kReplacement + "b"},
        Escape{"Utf8", "D\xc3\xa9p\xc3\xb4t \xe2\x82\xac", "D\xc3\xa9p\xc3\xb4t \xe2\x82\xac",
               "D\xc3\xa9p\xc3\xb4t \xe2\x82\xac"}),
    [](const testing::TestParamInfo<Escape>& c) { return std::string(c.param.name); });

// Folded lines: none longer than 75 octets, continued by one blank, no
// character cut, and unfolded they give the line back.
TEST(ContentLines, AreFoldedAt75Octets) {
  // 75 octets still fit on one line; 76 are the first to need a second. A continued line holds its
  // blank and at most 74 octets of text, so 200 need at least three lines: 75 + 74 + 51.
  for (const std::string& line :
       {std::string(75, 'a'), std::string(76, 'a'), std::string(200, 'b'),
        "X-WR-CALNAME:" + std::string(30, 'x') + std::string(40, '\xc3') /* cut below */,
        [] {
          std::string s = "X-WR-CALNAME:";
          for (int i = 0; i < 60; ++i) s += "\xc3\xa9";
          return s;
        }(),
        [] {
          // Eight octets and 22 characters of three make 74; the 23rd would pass 75, so the first
          // line has to end one octet short.
          std::string s = "SUMMARY:";
          for (int i = 0; i < 40; ++i) s += "\xe2\x82\xac";
          return s;
        }()}) {
    std::string out;
    appendContentLine(out, line);
    // The loop below relies on this: without a closing CR LF, find gives npos, and npos + 2 wraps
    // round to 1, so the loop would never end.
    ASSERT_TRUE(out.ends_with("\r\n"));
    std::string unfolded;
    std::size_t at = 0;
    bool first = true;
    while (at < out.size()) {
      const std::size_t end = out.find("\r\n", at);
      std::string physical = out.substr(at, end - at);
      EXPECT_LE(physical.size(), 75u);
      if (!first) {
        ASSERT_EQ(physical[0], ' ');
        physical.erase(0, 1);
      }
      // A UTF-8 continuation byte has 10 as its top bits, as in 0x82 & 0xC0 == 0x80; a line that
      // begins with one was cut inside a character.
      if (!physical.empty() && (static_cast<unsigned char>(line[0]) & 0xC0) != 0xC0) {
        EXPECT_NE(static_cast<unsigned char>(physical[0]) & 0xC0, 0x80u) << "a character cut";
      }
      unfolded += physical;
      first = false;
      at = end + 2;
    }
    EXPECT_EQ(unfolded, line);
  }
}

struct DateCase {
  const char* text;
  bool valid;
};

class StartDates : public testing::TestWithParam<DateCase> {};

TEST_P(StartDates, AreRealDaysInIsoForm) {
  EXPECT_EQ(parseIsoDate(GetParam().text).has_value(), GetParam().valid);
}

// 2100 is divisible by 100 but not by 400, so it has no 29 February, while 2000 has one. The years
// accepted run from 1900 to 2999. "+027-01-06" has the right length, so length alone does not
// refuse it.
INSTANTIATE_TEST_SUITE_P(
    Kinds, StartDates,
    testing::Values(
        DateCase{"2027-01-06", true}, DateCase{"2028-02-29", true}, DateCase{"2027-02-29", false},
        DateCase{"2100-02-29", false}, DateCase{"2000-02-29", true}, DateCase{"2027-13-01", false},
        DateCase{"2027-00-10", false}, DateCase{"2027-04-31", false}, DateCase{"2027-1-06", false},
        DateCase{"2027/01/06", false}, DateCase{"2027-01-06 ", false},
        DateCase{"+027-01-06", false}, DateCase{"1899-12-31", false}, DateCase{"1900-01-01", true},
        DateCase{"2999-12-31", true}, DateCase{"3000-01-01", false}, DateCase{"", false}),
    [](const testing::TestParamInfo<DateCase>& c) {
      std::string name = std::string(c.param.text).empty() ? "Empty" : c.param.text;
      // 2027-01-06 and 2027/01/06 both become 2027_01_06; the index, 0 and 9, keeps the test names
      // unique.
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name + "_" + std::to_string(c.index);
    });

// The Monday on or after each day of a week, and the date as the stream
// writes it.
TEST(StartDates, BeginOnTheMondayOnOrAfter) {
  const CalendarDay wednesday = *parseIsoDate("2027-01-06");
  // From Wednesday the 6th to Tuesday the 12th: the 11th gives itself, the 12th gives the 18th.
  // The three checks together leave one date that passes.
  for (int d = 0; d < 7; ++d) {
    const CalendarDay day = wednesday + std::chrono::days{d};
    const CalendarDay monday = mondayOnOrAfter(day);
    EXPECT_EQ(std::chrono::weekday{monday}, std::chrono::Monday);
    EXPECT_GE(monday, day);
    EXPECT_LT(monday, day + std::chrono::days{7});
  }
  // Eight digits without a terminating NUL, so the string below is built with its length.
  char date[8];
  writeBasicDate(date, mondayOnOrAfter(wednesday));
  EXPECT_EQ(std::string(date, 8), "20270111");
}

}  // namespace
}  // namespace batch
