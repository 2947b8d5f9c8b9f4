#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/options_check.h"
#include "tests/fuzz/sheet_check.h"
#include "tests/fuzz/workbook_check.h"

namespace {

std::vector<std::uint8_t> bytesOf(std::string_view text) {
  return {text.begin(), text.end()};
}

template <class Check>
void checkCorpus(const char* folder, Check check) {
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    EXPECT_EQ(check(bytes), "") << entry.path().filename();
    ++inputs;
  }
  EXPECT_GT(inputs, 0);
}

// The kept inputs of the input file's fuzzer and the command line's keep
// every rule.
TEST(SheetFuzzInputs, KeptInputsKeepEveryRule) {
  checkCorpus(ROTAPLAN_SHEET_CORPUS, fuzz::sheetViolation);
}

// The kept workbooks, real and hostile (a zip bomb, a part outside the
// workbook, a sheet of a million columns, broken XML, a sheet that leaves
// the scanner's subset after its first pieces, ...), with each choice of
// sheet.
TEST(WorkbookFuzzInputs, KeptInputsKeepEveryRule) {
  for (const int sheet : {0, 1, 2, 3}) {
    checkCorpus(ROTAPLAN_WORKBOOK_CORPUS, [&](std::vector<std::uint8_t> bytes) {
      if (!bytes.empty()) bytes[0] = static_cast<std::uint8_t>(sheet);
      return fuzz::workbookViolation(bytes);
    });
  }
}

TEST(OptionsFuzzInputs, KeptInputsKeepEveryRule) {
  checkCorpus(ROTAPLAN_OPTIONS_CORPUS, fuzz::optionsViolation);
}

// Inputs at the edges of the reader's bounds: a quoted field that runs to
// the longest row and past it, rows of many fields, lines at the longest.
TEST(SheetFuzzInputs, InputsAtTheBoundsKeepEveryRule) {
  const std::string longField = "\"" + std::string(5000, 'x');
  const std::string manyFields(3000, ',');
  for (const std::string& body :
       {"Mo,Tu,We,Th,Fr,Sa,Su,n\n1,1,1,1,1,1,1," + longField + "\n2,2,2,2,2,2,2,\"\"\n",
        longField + "\n1 1 1 1 1 1 1\n", "Mo" + manyFields + "Tu,We,Th,Fr,Sa,Su\n" + manyFields,
        std::string(4096, '1') + "\n" + std::string(4097, ';') + "\n",
        "\"a\r\n\r\n\r\n\"" + std::string(3, ';') + "1;1;1;1;1;1;1\r\n"}) {
    for (const char separator : {'\x00', '\x01', '\x02', '\x03'}) {
      EXPECT_EQ(fuzz::sheetViolation(bytesOf(std::string(1, separator) + body)), "")
          << body.substr(0, 40);
    }
  }
}

TEST(OptionsFuzzInputs, HostileArgumentsKeepEveryRule) {
  for (const std::string& line :
       {std::string("--four\n--format\n\x1b[2J"), std::string("--") + std::string(5000, 'x'),
        std::string("--four\n--separator\n\xc2\x9b"), std::string("--jobs\n99999999999999999999"),
        std::string("--four\n--jobs=\n--five"), std::string("\n\n\n-\n--")}) {
    EXPECT_EQ(fuzz::optionsViolation(bytesOf(line)), "") << line.substr(0, 40);
  }
}

}  // namespace
