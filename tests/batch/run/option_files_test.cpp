// The operators' names as --operators reads them: in position order, by
// depot, each held to the rules of a label, and what the file's faults say.
#include "batch/run/option_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/param_name.h"

namespace batch {
namespace {

using Names = std::vector<std::string>;

// Copies the names into a plain vector, which can be compared with a list written out in the test.
Names namesOf(const OperatorNames& operators, std::string_view label) {
  const auto names = operators.of(label);
  return {names.begin(), names.end()};
}

TEST(OperatorNames, AreReadInPositionOrderByDepot) {
  // The text mixes what a file may hold: a byte order mark, a comment, both kinds of line end, a
  // blank line, and spaces or tabs round names and headings.
  const OperatorNames operators = readOperatorNames(
      "\xEF\xBB\xBF# the spring roster\r\n"
      "  Ann Able \r\n"
      "\r\n"
      "Bob Baker\n"
      "North depot:\n"
      "Cleo Cole\n"
      "\tvacant\n"
      "Dan Dale\n"
      " South, east :\n"
      "Eve: the second\n",
      "names.txt");
  EXPECT_TRUE(operators.given);
  EXPECT_EQ(namesOf(operators, ""), (Names{"Ann Able", "Bob Baker"}));
  // A label without a heading of its own gets the names that stand before the first heading.
  EXPECT_EQ(namesOf(operators, "West"), (Names{"Ann Able", "Bob Baker"}));
  EXPECT_EQ(namesOf(operators, "North depot"), (Names{"Cleo Cole", "vacant", "Dan Dale"}));
  // Only a colon at the end of a line makes a heading, so "Eve: the second" stays a name.
  EXPECT_EQ(namesOf(operators, "South, east"), (Names{"Eve: the second"}));
  EXPECT_EQ(operatorOf(operators, operators.of("North depot"), 1), "vacant");
  // Positions count from 0, so 3 is one past the depot's three names and gives kVacant. With no
  // file read, as in the next line, the answer is empty instead.
  EXPECT_EQ(operatorOf(operators, operators.of("North depot"), 3), kVacant);
  EXPECT_EQ(operatorOf(OperatorNames{}, {}, 0), "");
}

// The text is a std::string because one case holds a NUL byte, where a C string would end.
struct Fault {
  const char* name;
  std::string text;
  const char* said;
};

class OperatorFiles : public testing::TestWithParam<Fault> {};

// The whole message is compared, including the file name and the line number.
TEST_P(OperatorFiles, WithAFaultAreRefusedWithTheLine) {
  try {
    readOperatorNames(GetParam().text, "names.txt");
    FAIL() << "read";
  } catch (const UsageError& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().said);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, OperatorFiles,
    testing::Values(
        Fault{"Control", "Ann\nB\x1b[2Jb\n",
              "--operators names.txt:2: the name holds a control character"},
        Fault{"Nul", std::string("Ann\nB\0b\n", 8),
              "--operators names.txt:2: the name holds a control character"},
        Fault{"BadUtf8", "A\xff\n", "--operators names.txt:1: the name is not valid UTF-8"},
        Fault{"Direction",
              "Ann\nB\xe2\x80\xae"
              "b\n",
              "--operators names.txt:2: the name holds an invisible control of the text's "
              "direction or breaks (U+202E)"},
        Fault{"Long", std::string(61, 'x') + "\n",
              "--operators names.txt:1: the name is longer than 60 characters"},
        Fault{"LongLabel", std::string(61, 'x') + ":\n",
              "--operators names.txt:1: the label is longer than 60 characters"},
        Fault{"DepotTwice", "North:\nA\nNorth :\nB\n",
              "--operators names.txt:3: the depot \"North\" is named twice"}),
    NamedBy<&Fault::name>());

// An empty result means no fault; the first argument is the noun that the message uses.
TEST(LabelFault, IsTheLabelsRuleInTheTextsOwnWords) {
  EXPECT_EQ(labelFault("title", "Metro Transit"), "");
  EXPECT_EQ(labelFault("title", "a\tb"), "the title holds a control character");
}

}  // namespace
}  // namespace batch
