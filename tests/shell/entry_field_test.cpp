/*
 * Checks the day count field on an in-memory console: scripted keys go in, and the returned value,
 * the five screen cells, the colours and the beeps are compared. The field drops keys already
 * waiting when it starts, so each script calls pause before the keys the field is meant to read.
 * The table covers one entry per case, and the two tests after it cover the discarding and the
 * cursor.
 */
#include "shell/entry_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_check.h"

namespace shell {
namespace {

using console::extendedKey;

struct FieldCase {
  const char* name;
  std::vector<console::Key> keys;  // typed while the field waits
  Count value;
  // Four digits at most are accepted, so the fifth cell ends up blank: "9999 ".
  std::string shown;  // the five cells after Enter
  int beeps;
};

std::vector<console::Key> keys(std::string_view text) {
  std::vector<console::Key> out;
  // The cast keeps characters above 127 from turning negative where char is signed.
  for (char c : text) out.push_back(console::charKey(static_cast<std::uint8_t>(c)));
  return out;
}

std::vector<console::Key> operator+(std::vector<console::Key> a,
                                    const std::vector<console::Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// GoogleTest calls this to show a failing case by its name instead of its raw bytes.
void PrintTo(const FieldCase& c, std::ostream* os) {
  *os << c.name;
}

class Field : public testing::TestWithParam<FieldCase> {};

TEST_P(Field, KeysGiveTheValueAndTheShownText) {
  const FieldCase& c = GetParam();
  console::MemoryConsole console;
  console.screen().setColours(console::Colour::LightGreen, console::Colour::Black);
  // Without this the keys below would count as waiting before the field starts and be discarded.
  console.pause();
  for (const console::Key& k : c.keys) console.press(k);
  EXPECT_EQ(readDayCount(console, 5, 7), c.value);
  EXPECT_EQ(console.screen().text(5, 7, 5), c.shown);
  expectColours(console.screen(), 5, 7, 5, 10, 0);
  EXPECT_EQ(console.beeps(), c.beeps);
}

// Each refused key beeps once and leaves the digits alone: in "a \x1b\t-3\r" the letter, blank,
// Escape, Tab and minus give 5 beeps, and only the 3 counts. extendedKey('5') has the number of a
// digit as its key code but is no typed character, so it is refused too.
INSTANTIATE_TEST_SUITE_P(
    Keys, Field,
    testing::Values(FieldCase{"EnterOnEmpty", keys("\r"), 0, "0    ", 0},
                    FieldCase{"ZeroZero", keys("00\r"), 0, "0    ", 0},
                    FieldCase{"TwoDigits", keys("12\r"), 12, "12   ", 0},
                    FieldCase{"FourDigits", keys("9999\r"), 9999, "9999 ", 0},
                    FieldCase{"FifthDigitBeeps", keys("12345\r"), 1234, "1234 ", 1},
                    FieldCase{"BackspaceRemovesTheLastDigit", keys("123\b\r"), 12, "12   ", 0},
                    FieldCase{"BackspaceOnEmptyBeeps", keys("\b7\r"), 7, "7    ", 1},
                    FieldCase{"LeadingZerosStayShown", keys("0012\r"), 12, "0012 ", 0},
                    FieldCase{"ArrowAndFunctionKeysBeep",
                              std::vector{extendedKey(72), extendedKey(59)} + keys("5\r"), 5,
                              "5    ", 2},
                    FieldCase{"LettersBlanksEscapeTabBeep", keys("a \x1b\t-3\r"), 3, "3    ", 5},
                    FieldCase{"NulCharacterIsNoDigit",
                              keys("4") + std::vector{extendedKey('5')} + keys("\r"), 4, "4    ",
                              1}),
    [](const testing::TestParamInfo<FieldCase>& c) { return c.param.name; });

// Were the waiting keys read, the field would return 98 at the first Enter. The zero beeps show
// that they are dropped silently.
TEST(Field, KeysWaitingBeforeTheFieldStartsAreDiscarded) {
  console::MemoryConsole console;
  console.type("98\r").pause().type("4\r");
  EXPECT_EQ(readDayCount(console, 6, 18), 4);
  EXPECT_EQ(console.screen().text(6, 18, 5), "4    ");
  EXPECT_EQ(console.beeps(), 0);
}

TEST(Field, TheBlockCursorFollowsTheDigits) {
  console::MemoryConsole console;
  std::vector<std::string> seen;
  auto look = [&] { seen.push_back(console.screen().text(5, 7, 5)); };
  // Each look runs at a pause, while the field is waiting, so it sees the cells between
  // keystrokes. The second batch types 2 and 3 and takes the 3 back, which must also pull the
  // cursor back one cell.
  console.pause().then(look).type("1").pause().then(look).type("23\b").pause().then(look).type(
      "\r");
  readDayCount(console, 5, 7);
  EXPECT_EQ(seen, (std::vector<std::string>{cp437("█    "), cp437("1█   "), cp437("12█  ")}));
}

}  // namespace
}  // namespace shell
