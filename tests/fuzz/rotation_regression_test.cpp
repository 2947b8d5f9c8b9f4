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
  planning::LabourRules rules;
  rules.blocks.minWorkDays = 2;
  rules.blocks.maxDaysOff = 4;
  for (const Week& week : {Week{7, 5, 4, 10, 10, 11, 9}, Week{34, 19, 7, 17, 30, 30, 21},
                           Week{42, 24, 11, 17, 23, 33, 26}}) {
    SCOPED_TRACE(testing::PrintToString(week));
    EXPECT_EQ(fuzz::weekRotationViolation(4, week, rules), "");
  }
}

}  // namespace
