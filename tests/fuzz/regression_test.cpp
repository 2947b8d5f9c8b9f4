#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"
#include "core/builtin_tables.h"
#include "core/calc_state.h"
#include "programs/variants.h"
#include "shell/entry_screen.h"
#include "tests/fuzz/fuzz_harness.h"

namespace {

const std::filesystem::path kCorpus = ROTAPLAN_FUZZ_CORPUS;

std::vector<std::uint8_t> readInput(const std::string& name) {
  std::ifstream in(kCorpus / name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> corpusFiles() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Every kept input runs through the program without breaking a rule.
class KeptInput : public testing::TestWithParam<std::string> {};

TEST_P(KeptInput, KeepsEveryRule) {
  const std::vector<std::uint8_t> bytes = readInput(GetParam());
  EXPECT_EQ(fuzz::runKeys(bytes).violation, "");
}

INSTANTIATE_TEST_SUITE_P(Corpus, KeptInput, testing::ValuesIn(corpusFiles()),
                         [](const testing::TestParamInfo<std::string>& c) {
                           std::string name = c.param;
                           for (char& ch : name) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

// The hand-made inputs reach what they were made for, so that the fuzzer
// starts from every part of the program.
struct Seed {
  const char* file;
  fuzz::Ending ending;
  int passesFinished;
  int pagesPrinted;
  int printerFaults;
};

TEST(HandMadeInputs, ReachWhatTheyWereMadeFor) {
  const Seed seeds[] = {
      {"normal_pass", fuzz::Ending::Returned, 1, 0, 0},
      {"overflow", fuzz::Ending::Returned, 1, 0, 0},  // P ends the error form
      {"failing_printer", fuzz::Ending::Returned, 1, 2, 4},
      {"run_again_twice", fuzz::Ending::Returned, 3, 0, 0},
      {"editing_then_break", fuzz::Ending::Break, 1, 0, 0},
      {"weekly_limit", fuzz::Ending::Returned, 2, 0, 0},  // 40959 taken, 40960 refused
  };
  for (const Seed& seed : seeds) {
    SCOPED_TRACE(seed.file);
    const fuzz::RunReport report = fuzz::runKeys(readInput(seed.file));
    EXPECT_EQ(report.violation, "");
    EXPECT_EQ(report.ending, seed.ending);
    EXPECT_EQ(report.passesFinished, seed.passesFinished);
    EXPECT_EQ(report.pagesPrinted, seed.pagesPrinted);
    EXPECT_EQ(report.printerFaults, seed.printerFaults);
  }
}

TEST(HarnessInput, SpareBytesAndMissingArgumentsAreHarmless) {
  EXPECT_EQ(fuzz::runKeys({}).ending, fuzz::Ending::ScriptExhausted);
  const std::vector<std::uint8_t> cut = {'5', '.', 0x06, 0x27};  // a day typed whole, cut short
  EXPECT_EQ(fuzz::runKeys(cut).violation, "");
  std::vector<std::uint8_t> huge(3 * fuzz::kMaxInput, 'R');
  EXPECT_EQ(fuzz::runKeys(huge).ending, fuzz::Ending::ScriptExhausted);
}

// The screen check itself finds every kind of damage.
class ScreenCheck : public testing::Test {
 protected:
  ScreenCheck() : state_(rotaplan4Variant().engine) {
    state_.clear();
    loadBuiltInTables(state_, rotaplan4Variant().engine);
    screen_.setColours(console::Colour::BrightWhite, console::Colour::Black);
    screen_.clear();
    shell::drawEntryScreen(screen_, state_, rotaplan4Variant());
  }
  std::string violation(int firstBlankRow = 20) const {
    return fuzz::screenViolation(screen_, rotaplan4Variant(), firstBlankRow);
  }
  void put(int row, int col, std::string_view text, int fg, int bg) {
    screen_.setColours(static_cast<console::Colour>(fg), static_cast<console::Colour>(bg));
    screen_.moveTo(row, col);
    screen_.write(text);
  }

  CalcState state_;
  console::Screen screen_;
};

TEST_F(ScreenCheck, AcceptsTheEntryScreenAndWritesInsideTheBoxes) {
  EXPECT_EQ(violation(), "");
  put(5, 2, "Mo: 9999 ", 10, 0);
  put(13, 25, std::string(38, 'x'), 11, 0);
  put(18, 2, std::string(78, ' '), 14, 0);
  put(20, 1, std::string(80, 'P'), 0, 12);
  EXPECT_EQ(violation(21), "");
  EXPECT_NE(violation(20), "");
  EXPECT_NE(fuzz::screenViolation(screen_, rotaplan5Variant(), 21), "");  // the other title
}

TEST_F(ScreenCheck, FindsEveryDamage) {
  struct Damage {
    int row, col;
    const char* text;
    int fg, bg;
  };
  const Damage damages[] = {
      {1, 80, " ", 0, 12},     // title colour at its last blank
      {1, 3, "r", 0, 13},      // title text
      {2, 40, "\xCD", 14, 0},  // a border cell in another colour
      {9, 24, "\xBA", 15, 0},  // a joint replaced by a bar
      {7, 23, "12", 10, 0},    // an entry running into the frame
      {16, 80, " ", 15, 0},    // the notice box's right edge
      {19, 1, "\xC8", 15, 1},  // the bottom corner on blue
      {22, 40, "x", 7, 0},     // a character below the menu bar
      {25, 1, " ", 7, 4},      // a blank on red in the last row
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(testing::Message() << "row " << d.row << " col " << d.col);
    const console::Screen intact = screen_;
    put(d.row, d.col, d.text, d.fg, d.bg);
    EXPECT_NE(violation(21), "");
    screen_ = intact;
  }
}

}  // namespace
