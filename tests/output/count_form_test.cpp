/*
 * Pins the exact text of counts, day patterns and day entries, blanks included, because these
 * pieces are joined into output lines as they stand. The pattern and day cases first run startPass
 * on a CalcState made from the same variant's engine, then ask for the text.
 */
#include "output/count_form.h"

#include <gtest/gtest.h>

#include <limits>

#include "output_fixture.h"

TEST(CountForm, SignDigitsAndTrailingBlank) {
  // A minus takes the place of the leading blank, so 7 and -3 both give three characters; the
  // smallest Count checks that the sign needs no negation that would overflow.
  const struct {
    Count value;
    const char* form;
  } cases[] = {
      {0, " 0 "},         {7, " 7 "},
      {42, " 42 "},       {100, " 100 "},
      {21847, " 21847 "}, {9999999, " 9999999 "},
      {-3, "-3 "},        {std::numeric_limits<Count>::min(), "-2147483648 "},
  };
  for (const auto& c : cases) EXPECT_EQ(countForm(c.value), c.form) << c.value;
}

TEST(PatternText, DayNamesOfTheDigitsJoinedBySlash) {
  const struct {
    const Variant& variant;
    int code;
    const char* text;
  } cases[] = {
      {rotaplan4Variant(), 137, "Mo/We/Su"}, {rotaplan4Variant(), 123, "Mo/Tu/We"},
      {rotaplan4Variant(), 567, "Fr/Sa/Su"}, {rotaplan5Variant(), 17, "Mo/Su"},
      {rotaplan5Variant(), 12, "Mo/Tu"},     {rotaplan5Variant(), 67, "Sa/Su"},
  };
  for (const auto& c : cases) {
    CalcState s(c.variant.engine);
    startPass(s, c.variant.engine);
    EXPECT_EQ(patternText(s, c.variant, c.code), c.text) << c.code;
  }
}

TEST(PatternText, ADigitOutsideTheDaysGivesTheEmptyName) {
  // 130 is no pattern code; its last digit names the unused entry 0.
  const Variant& v = rotaplan4Variant();
  CalcState s(v.engine);
  startPass(s, v.engine);
  EXPECT_EQ(patternText(s, v, 130), "Mo/We/");
}

TEST(PatternEntry, TextColonAndCount) {
  const Variant& v = rotaplan4Variant();
  CalcState s(v.engine);
  startPass(s, v.engine);
  // Only 137 gets a count, so the entry for 567 shows that a pattern without runs still gives a
  // text, with 0.
  s.patternCount[137] = 5;
  EXPECT_EQ(patternEntry(s, v, 137), "Mo/We/Su: 5 ");
  EXPECT_EQ(patternEntry(s, v, 567), "Fr/Sa/Su: 0 ");
}

TEST(DayEntry, NameColonAndCount) {
  const Variant& v = rotaplan5Variant();
  CalcState s(v.engine);
  startPass(s, v.engine);
  EXPECT_EQ(dayEntry(s, 2, 1), "Tu: 1 ");
  EXPECT_EQ(dayEntry(s, 7, 9999), "Su: 9999 ");
}
