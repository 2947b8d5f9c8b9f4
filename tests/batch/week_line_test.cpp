/*
 * Pins the three outcomes of parseWeekLine: a week of seven counts, an empty optional for a blank
 * or comment line, and a BadWeek whose message names the trouble. Each outcome has its own table
 * of lines and one test that runs over it.
 */
#include "batch/week_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct GoodLine {
  const char* line;
  Week week;
};

class GoodLines : public testing::TestWithParam<GoodLine> {};

TEST_P(GoodLines, GiveTheSevenCounts) {
  const std::optional<Week> week = parseWeekLine(GetParam().line);
  ASSERT_TRUE(week.has_value());
  EXPECT_EQ(*week, GetParam().week);
}

// Blanks around a comma belong to that one separator, and a closing blank or \r adds no item. Both
// ends of the range, 0 and 9999, are taken, as are leading zeros and a plus sign.
INSTANTIATE_TEST_SUITE_P(Separators, GoodLines,
                         testing::Values(GoodLine{"6,6,6,6,6,6,6", {6, 6, 6, 6, 6, 6, 6}},
                                         GoodLine{"1 2 3 4 5 6 7", {1, 2, 3, 4, 5, 6, 7}},
                                         GoodLine{"1\t2\t3\t4\t5\t6\t7", {1, 2, 3, 4, 5, 6, 7}},
                                         GoodLine{"  0, 9999 ,\t1 , 2,3 4  5\r",
                                                  {0, 9999, 1, 2, 3, 4, 5}},
                                         GoodLine{"007,+8,0,0,0,0,0", {7, 8, 0, 0, 0, 0, 0}},
                                         GoodLine{"1 2 3 4 5 6 7 ", {1, 2, 3, 4, 5, 6, 7}}));

class SkippedLines : public testing::TestWithParam<const char*> {};

TEST_P(SkippedLines, AreNoWeek) {
  EXPECT_FALSE(parseWeekLine(GetParam()).has_value());
}

INSTANTIATE_TEST_SUITE_P(BlankAndComments, SkippedLines,
                         testing::Values("", "   ", "\t", "\r", "# 1 2 3 4 5 6 7", "  #x", "#"));

struct BadLine {
  const char* line;
  const char* message;  // part of what() that says what is wrong
};

class BadLines : public testing::TestWithParam<BadLine> {};

TEST_P(BadLines, SayWhatIsWrong) {
  try {
    (void)parseWeekLine(GetParam().line);
    // Reached only when nothing was thrown; an exception of another type passes the handler and
    // fails the test too.
    ADD_FAILURE() << "accepted: " << GetParam().line;
  } catch (const BadWeek& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

// The lines with an empty item still hold seven numbers, so dropping the gap would wrongly accept
// them. -1 is a whole number and fails on its range, while a lone - is no number. The twenty-digit
// count exceeds 64 bits, yet the message must repeat its digits as written.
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
                    BadLine{"1 2 3 99999999999999999999 5 6 7", "Th is 99999999999999999999"}));

}  // namespace
