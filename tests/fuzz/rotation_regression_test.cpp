#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/fuzz/rotation_check.h"

namespace {

// The kept inputs of the rotation's fuzzer keep every rule.
TEST(RotationFuzzInputs, KeptInputsKeepEveryRule) {
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(ROTAPLAN_ROTATION_CORPUS)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    EXPECT_EQ(fuzz::rotationViolation(bytes), "") << entry.path().filename();
    ++inputs;
  }
  EXPECT_GT(inputs, 0);
}

// Weeks whose best lines close into a cycle only through a plan of
// junctions whose joining tree the augmenting paths once ran back through,
// under at least 2 work days in a row and at most 4 days off together: the
// rotation was left with no next line.
TEST(RotationFuzzInputs, WeeksWhosePlanOfJunctionsNeedsItsTree) {
  for (const std::vector<std::uint8_t>& week :
       {std::vector<std::uint8_t>{7, 5, 4, 10, 10, 11, 9},
        std::vector<std::uint8_t>{34, 19, 7, 17, 30, 30, 21},
        std::vector<std::uint8_t>{42, 24, 11, 17, 23, 33, 26}}) {
    // A four-day week of runs; work 2..6, off 1..4, no weekend rule.
    std::vector<std::uint8_t> bytes{2, 1, 4, 0, 4, 0};
    for (std::uint8_t d : week) bytes.push_back(d);
    SCOPED_TRACE(testing::PrintToString(week));
    EXPECT_EQ(fuzz::rotationViolation(bytes), "");
  }
}

}  // namespace
