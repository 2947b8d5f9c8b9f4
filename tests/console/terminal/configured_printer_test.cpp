#include <gtest/gtest.h>

#include <string>

#include "console/terminal/printer_path.h"

namespace {

// The built-in printer reaches the code byte for byte, whatever characters it
// holds: quotes, backslashes, blanks, a tab, a semicolon, UTF-8.
TEST(ConfiguredPrinter, HoldsEveryByteOfTheBuildSetting) {
  EXPECT_EQ(std::string(console::configuredPrinter()),
            "/tmp/a \"quoted\" \\\\n back\\slash\ttab;semi $HOME b\xC3\xBCro");
}

}  // namespace
