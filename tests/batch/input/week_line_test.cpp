/*
 * Checks the reading of one text line into seven counts, Mo to Su, first without and then with a
 * label in front. A parse ends in one of three ways: a week, an empty optional for a blank or
 * comment line, or a thrown BadWeek that says what is wrong. Tables of sample lines pin down each
 * of these for both parsers, and both tables of refused lines go through one helper. At the end a
 * seeded random test runs the two parsers over the same unlabelled lines and demands the same
 * outcome from each.
 */
#include "batch/input/week_line.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "support/param_name.h"
#include "support/week.h"

namespace batch {
namespace {

struct GoodLine {
  const char* line;
  Week week;
};

class GoodLines : public testing::TestWithParam<GoodLine> {};

TEST_P(GoodLines, GiveTheSevenCounts) {
  const std::optional<Week> week = parseWeekLine(GetParam().line);
  // Must stay an ASSERT: it ends the test before the next line dereferences an empty optional.
  ASSERT_TRUE(week.has_value());
  EXPECT_EQ(*week, GetParam().week);
}

// A comma with blanks around it is one separator, so "0, 9999 ,\t1" gives 0, 9999, 1, and blanks
// or a carriage return at the end add no item. Leading zeros stay decimal and a plus sign is
// allowed: 007 is 7, +8 is 8. The values 0 and 9999 are the two ends of the accepted range.
INSTANTIATE_TEST_SUITE_P(Separators, GoodLines,
                         testing::Values(GoodLine{"6,6,6,6,6,6,6", {6, 6, 6, 6, 6, 6, 6}},
                                         GoodLine{"1 2 3 4 5 6 7", {1, 2, 3, 4, 5, 6, 7}},
                                         GoodLine{"1\t2\t3\t4\t5\t6\t7", {1, 2, 3, 4, 5, 6, 7}},
                                         GoodLine{"  0, 9999 ,\t1 , 2,3 4  5\r",
                                                  {0, 9999, 1, 2, 3, 4, 5}},
                                         GoodLine{"007,+8,0,0,0,0,0", {7, 8, 0, 0, 0, 0, 0}},
                                         GoodLine{"1 2 3 4 5 6 7 ", {1, 2, 3, 4, 5, 6, 7}}),
                         NamedBy<&GoodLine::line>());

class SkippedLines : public testing::TestWithParam<const char*> {};

TEST_P(SkippedLines, AreNoWeek) {
  EXPECT_FALSE(parseWeekLine(GetParam()).has_value());
}

// Blanks may stand before the #, and the numbers after it do not count, even when there are seven
// of them.
INSTANTIATE_TEST_SUITE_P(BlankAndComments, SkippedLines,
                         testing::Values("", "   ", "\t", "\r", "# 1 2 3 4 5 6 7", "  #x", "#"));

struct BadLine {
  const char* line;
  const char* message;  // part of what() that says what is wrong
};

// The parser refuses the line with a BadWeek whose what() holds the message.
template <typename Parse>
void expectRefused(Parse parse, const BadLine& bad) {
  // Only BadWeek is caught. Any other exception leaves the helper and GoogleTest reports it as a
  // failure of the running test.
  try {
    (void)parse(bad.line);
    ADD_FAILURE() << "accepted: " << bad.line;
  } catch (const BadWeek& e) {
    EXPECT_NE(std::string(e.what()).find(bad.message), std::string::npos) << e.what();
  }
}

class BadLines : public testing::TestWithParam<BadLine> {};

TEST_P(BadLines, SayWhatIsWrong) {
  expectRefused([](std::string_view line) { return parseWeekLine(line); }, GetParam());
}

// Blanks may repeat but commas may not: "1,,2,3,4,5,6,7" holds seven numbers and is still refused.
// A lone "-" is no number, while -1 is one that falls out of range. The last line has twenty
// digits, more than 64 bits can hold, yet the message must still quote them unchanged. Range
// messages name the day by position, so a bad second item is Tu.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BadLines,
    testing::Values(BadLine{"1 2 3 4 5 6", "found 6"}, BadLine{"1 2 3 4 5 6 7 8", "found 8"},
                    BadLine{"1 2 x 4 5 6 7", "\"x\" is not a whole number"},
                    BadLine{"1 2 3.5 4 5 6 7", "\"3.5\" is not a whole number"},
                    BadLine{"1 2 3 4 5 6 -", "\"-\" is not a whole number"},
                    BadLine{"1,,2,3,4,5,6,7", "empty item"},
                    BadLine{",1,2,3,4,5,6,7", "empty item"},
                    BadLine{"1,2,3,4,5,6,7,", "empty item"},
                    BadLine{"1 10000 3 4 5 6 7", "Tu is 10000, outside 0..9999"},
                    BadLine{"1 2 3 4 5 6 -1", "Su is -1, outside 0..9999"},
                    BadLine{"1 2 3 99999999999999999999 5 6 7", "Th is 99999999999999999999"}),
    NamedBy<&BadLine::line>());

}  // namespace

namespace {

struct LabelledLine {
  const char* line;
  // Expected label without the blanks around it; empty when the line has none.
  const char* label;
  Week week;
};

class LabelledLines : public testing::TestWithParam<LabelledLine> {};

TEST_P(LabelledLines, GiveTheLabelAndTheWeek) {
  const std::optional<LabelledWeek> read = parseLabelledWeekLine(GetParam().line);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->label, GetParam().label);
  EXPECT_EQ(read->week, GetParam().week);
}

// The label ends at the colon and may itself hold commas, blanks and digits, so the 12 in "Route
// 12" is not taken for a count. A colon with nothing before it gives the same empty label as no
// colon at all. The long label is 120 bytes and passes, which shows that the limit of 60 counts
// characters, not bytes.
INSTANTIATE_TEST_SUITE_P(
    Labels, LabelledLines,
    testing::Values(
        LabelledLine{"North depot: 6 6 6 6 6 6 6", "North depot", uniformWeek(6)},
        LabelledLine{"1 2 3 4 5 6 7", "", {1, 2, 3, 4, 5, 6, 7}},
        LabelledLine{"  \tEast, night : 1,2,3,4,5,6,7\r", "East, night", {1, 2, 3, 4, 5, 6, 7}},
        LabelledLine{": 1 1 1 1 1 1 1", "", uniformWeek(1)},
        LabelledLine{"Route 12: 0 0 0 0 0 0 0", "Route 12", uniformWeek(0)},
        LabelledLine{"D\xc3\xa9p\xc3\xb4t \"Nord\" \xe2\x80\x94 \xf0\x9f\x9a\x8c: 2 2 2 2 2 2 2",
                     "D\xc3\xa9p\xc3\xb4t \"Nord\" \xe2\x80\x94 \xf0\x9f\x9a\x8c", uniformWeek(2)},
        // sixty characters, two bytes each
        LabelledLine{"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                     "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                     "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                     "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                     "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                     "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                     "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                     "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9:1 1 1 1 1 1 1",
                     "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                     "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                     "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                     "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                     "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                     "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                     "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                     "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
                     uniformWeek(1)}),
    NamedBy<&LabelledLine::line>());

// A # at the start wins over a later colon, so "# North:" is a comment and not a label. The
// parameterized suite is registered with the prefix "Labels/", so sharing its name with this plain
// test causes no clash.
TEST(LabelledLines, SkipBlankAndCommentLines) {
  for (const char* line : {"", "  ", "\r", "# North: 1 2 3 4 5 6 7", "  #:"}) {
    EXPECT_FALSE(parseLabelledWeekLine(line).has_value()) << line;
  }
}

// BadLine and expectRefused are still visible here, since the unnamed namespaces of one source
// file are all the same namespace.
class BadLabels : public testing::TestWithParam<BadLine> {};

TEST_P(BadLabels, SayWhatIsWrong) {
  expectRefused([](std::string_view line) { return parseLabelledWeekLine(line); }, GetParam());
}

// Once a label is there, missing numbers are an error and not a skipped line, and a # after the
// colon does not change that. The first colon ends the label, so in "a: b: 1" the item "b:" is
// read as a number and refused. The C1 case is the two bytes C2 9B, one character U+009B, so
// control characters have to be recognised beyond ASCII. When adding cases, note that a \x escape
// swallows every hex digit that follows it.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BadLabels,
    testing::Values(
        BadLine{"North:", "seven whole numbers (Mo to Su) after the label"},
        BadLine{"North: # none", "after the label"}, BadLine{"North: 1 2 3 4 5 6", "found 6"},
        BadLine{"a: b: 1 2 3 4 5 6 7", "\"b:\" is not a whole number"},
        BadLine{"0123456789012345678901234567890123456789012345678901234567890: 1 1 1 1 1 1 1",
                "the label is longer than 60 characters"},
        BadLine{"North\tdepot: 1 1 1 1 1 1 1", "control character"},
        BadLine{"North\x1b]0;x\x07: 1 1 1 1 1 1 1", "control character"},
        BadLine{"North\x7f: 1 1 1 1 1 1 1", "control character"},
        BadLine{"North\xc2\x9b: 1 1 1 1 1 1 1", "control character"},  // C1
        BadLine{"North\xff: 1 1 1 1 1 1 1", "not valid UTF-8"},
        BadLine{"North\xc3: 1 1 1 1 1 1 1", "not valid UTF-8"},          // cut short
        BadLine{"North\xc0\xae: 1 1 1 1 1 1 1", "not valid UTF-8"},      // overlong
        BadLine{"North\xed\xa0\x80: 1 1 1 1 1 1 1", "not valid UTF-8"},  // surrogate
        BadLine{"North\xf4\x90\x80\x80: 1 1 1 1 1 1 1", "not valid UTF-8"}),
    NamedBy<&BadLine::line>());  // above U+10FFFF

// A line without a label reads the same with or without the label's parser:
// the same week, no week, or the same message. Random lines of the
// characters that matter to the reading, so that the short way through the
// common line has every near miss to get wrong.
struct LineOutcome {
  bool bad = false;
  std::string why;
  // Empty both for a skipped line and for a refused one; bad tells the two apart.
  std::optional<Week> week;
  bool operator==(const LineOutcome&) const = default;
};

template <class Parse>
LineOutcome outcomeOf(Parse parse) {
  LineOutcome outcome;
  try {
    // When parse throws, this assignment never happens, so a refused line leaves week empty.
    outcome.week = parse();
  } catch (const BadWeek& e) {
    outcome.bad = true;
    outcome.why = e.what();
  }
  return outcome;
}

TEST(UnlabelledLines, ReadAsTheWeekLineReaderReadsThem) {
  // There is no colon in here, so no generated line can carry a label; adding one would break the
  // check for an empty label below. Repeated characters are drawn more often: 0 and 9 each fill
  // four of the 26 places.
  const std::string alphabet = "0123456789000999 , ,\t\r+-#x";
  // The fixed seed makes a failing line come back on the next run with the same standard library.
  std::mt19937 rng(20261222u);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> length(0, 40);
  std::uniform_int_distribution<int> day(0, 10050);
  int weeks = 0;
  for (int i = 0; i < 60000; ++i) {
    std::string line;
    if (i % 2 == 0) {
      const int n = length(rng);
      for (int k = 0; k < n; ++k) line += alphabet[pick(rng)];
    } else {  // near a week: seven or so numbers, one character changed
      // Gives 6, 7 or 8 numbers, so about a third of these lines have the right count.
      const int n = 6 + i % 3;
      for (int k = 0; k < n; ++k) {
        // Picks the separator by position: k = 1 a blank, k = 2 a tab, k = 3 a comma, then round
        // again.
        if (k > 0) line += ", \t"[k % 3];
        // Where i % 5 is 1 the values reach 10049, so a few pass the limit of 9999; elsewhere they
        // stay within 0..399 and are in range.
        line += std::to_string(day(rng) % (i % 5 == 1 ? 10050 : 400));
      }
      // The line holds at least six numbers here, so its size is never zero in the modulo.
      if (i % 7 == 1) line[static_cast<std::size_t>(i) % line.size()] = alphabet[pick(rng)];
    }
    const LineOutcome plain = outcomeOf([&] { return parseWeekLine(line); });
    // Checks the label and then drops it, so that both sides give an optional Week and can be
    // compared as LineOutcome.
    const LineOutcome labelled = outcomeOf([&]() -> std::optional<Week> {
      const std::optional<LabelledWeek> week = parseLabelledWeekLine(line);
      if (week) {
        // An ASSERT would not compile here, because it returns without a value and this lambda has
        // to return one.
        EXPECT_TRUE(week->label.empty()) << line;
      }
      return week ? std::optional<Week>(week->week) : std::nullopt;
    });
    ASSERT_EQ(labelled, plain) << '"' << line << '"';
    if (plain.week) ++weeks;
  }
  // Guards against a run in which both parsers agree only because they refuse nearly everything.
  // Of the 30000 odd rounds, 10000 have seven numbers; about 6850 of those also have small values
  // and no changed character, well above this floor.
  EXPECT_GT(weeks, 3000);  // the common line is among them
}
}  // namespace
}  // namespace batch
