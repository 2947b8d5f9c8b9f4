// The names of the calendar files: whatever a label or an operator's name
// holds, a name safe on every system, and no two positions or weeks with
// one name.
#include "batch/formats/calendar_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace batch {
namespace {

// The device names that Windows reserves, whatever follows a dot.
bool isReservedDeviceName(std::string name) {
  name = name.substr(0, name.find('.'));
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  static const std::set<std::string> kReserved = {
      "con",  "prn",  "aux",  "nul",  "com1", "com2", "com3", "com4", "com5", "com6", "com7",
      "com8", "com9", "lpt1", "lpt2", "lpt3", "lpt4", "lpt5", "lpt6", "lpt7", "lpt8", "lpt9"};
  return kReserved.contains(name);
}

// What every system takes: no separator, reserved or control character, no
// dot or dash first, no blank or dot last, at most 255 bytes.
void expectSafe(const std::string& name) {
  ASSERT_FALSE(name.empty());
  EXPECT_LE(name.size(), 255u) << name;
  EXPECT_EQ(name.find_first_of("/\\\\:*?\"<>| \t\r\n"), std::string::npos) << name;
  EXPECT_TRUE(std::none_of(name.begin(), name.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
  })) << name;
  EXPECT_NE(name.front(), '.');
  EXPECT_NE(name.front(), '-');
  EXPECT_TRUE(name.ends_with(".ics")) << name;
  EXPECT_FALSE(isReservedDeviceName(name)) << name;
  EXPECT_EQ(name.find(".."), std::string::npos) << name;
}

TEST(CalendarFileNames, AreSafeWhateverTheTextsHold) {
  const std::vector<std::string> texts = {"North depot",
                                          "..",
                                          ".",
                                          "/",
                                          "a/../b",
                                          "..\\..\\windows",
                                          std::string("a\0b", 3),
                                          "CON",
                                          "nul",
                                          "COM1",
                                          "lpt9.txt",
                                          "con.ics",
                                          "  trailing. ",
                                          "-rf",
                                          "*?<>|\":",
                                          "x\xe2\x80\xaey",
                                          "\xef\xbf\xbd",
                                          "D\xc3\xa9p\xc3\xb4t \xc3\x97 Z\xc3\xbcrich",
                                          "\xce\x91\xce\xb8\xce\xae\xce\xbd\xce\xb1",
                                          "\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0",
                                          "\xe6\x9d\xb1\xe4\xba\xac",
                                          "",
                                          std::string(60, 'L'),
                                          std::string(240, '\xf0'),
                                          [] {
                                            std::string emoji;
                                            for (int i = 0; i < 60; ++i)
                                              emoji += "\xf0\x9f\x9a\x8c";
                                            return emoji;
                                          }(),
                                          [] {
                                            std::string e;
                                            for (int i = 0; i < 60; ++i) e += "\xc3\xa9";
                                            return e;
                                          }()};
  for (const std::string& label : texts) {
    for (const std::string& name : texts) {
      const WeekSource source{"weeks.txt:3", label, false, 2, 3};
      expectSafe(calendarFileName(source, 7, 120, name));
    }
  }
}

TEST(CalendarFileNames, KeepLettersAndDigitsAndReadAsTheWeekAndPosition) {
  const WeekSource source{"weeks.txt:3", "North depot", false, 2, 3};
  EXPECT_EQ(calendarFileName(source, 7, 120, "Jane Doe"), "w2-3_North-depot_007_Jane-Doe.ics");
  EXPECT_EQ(calendarFileName(source, 12, 12, ""), "w2-3_North-depot_12.ics");
  const WeekSource unlabelled{"-:9", "", false, 1, 9};
  EXPECT_EQ(calendarFileName(unlabelled, 1, 1, "vacant"), "w1-9_1_vacant.ics");
  EXPECT_EQ(fileNamePart("D\xc3\xa9p\xc3\xb4t \xc3\x97 Z\xc3\xbcrich"),
            "D\xc3\xa9p\xc3\xb4t-Z\xc3\xbcrich");
  EXPECT_EQ(fileNamePart("../etc/passwd"), "etc-passwd");
  EXPECT_EQ(fileNamePart("\xe6\x9d\xb1\xe4\xba\xac"), "");
  EXPECT_LE(fileNamePart(std::string(200, 'x')).size(), kNamePartBytes);
}

// Two positions of a week never share a name, whatever their operators are
// called, nor two weeks whatever their labels are; names that differ in
// case only count as one, as on a system that does not tell case apart.
TEST(CalendarFileNames, NeverCollide) {
  std::set<std::string> names;
  std::size_t made = 0;
  const std::vector<std::string> labels = {"North depot", "north depot", "North/depot",
                                           "North..depot", "North depot"};
  const std::vector<std::string> who = {"Jane Doe", "jane doe", "Jane-Doe", "Jane/Doe", "", ".."};
  for (std::size_t w = 0; w < labels.size(); ++w) {
    const WeekSource source{"weeks.txt", labels[w], false, 1, static_cast<long>(w + 1)};
    for (std::size_t p = 1; p <= 12; ++p) {
      std::string name = calendarFileName(source, p, 12, who[p % who.size()]);
      std::transform(name.begin(), name.end(), name.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      names.insert(name);
      ++made;
    }
  }
  EXPECT_EQ(names.size(), made);
}

}  // namespace
}  // namespace batch
