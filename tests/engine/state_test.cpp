/*
 * Checks what a CalcState holds across its life: after loading the tables, after a calculation,
 * after clearing and when used again. The Faults tests check that an index outside an array's
 * range, too many day-off slots or incomplete table data raise a Fault. The reuse and clearing
 * tests compare states through a single text that joins day values, pattern counts and totals.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/fault.h"
#include "week.h"

namespace {

// Everything a pass leaves that the results screen and the report read.
std::string summary(const CalcState& s, const Variant& v) {
  std::string out;
  for (int d = 1; d <= 7; ++d) {
    out += s.DayName[d] + ":" + std::to_string(s.enteredRuns[d]) + "/" +
           std::to_string(s.extrasByDay[d]) + "/" + std::to_string(s.offByDay[d]) + " ";
  }
  for (int c = 0; c <= v.engine.patternCodeMax; ++c) {
    // Zero counts are skipped, so a cleared state adds nothing here.
    if (s.patternCount[c] != 0)
      out += std::to_string(c) + "=" + std::to_string(s.patternCount[c]) + " ";
  }
  for (Count n : {s.weeklyRuns, s.runCount, s.totalExtras, s.splitCount1, s.splitPercent1,
                  s.splitCount2, s.splitPercent2}) {
    out += std::to_string(n) + " ";
  }
  return out;
}

TEST(CalcState, SecondPassAfterClearGivesTheSameResult) {
  for (const Variant* v : {&rotaplan4Variant(), &rotaplan5Variant()}) {
    const Week week{15, 3112, 2253, 1431, 1077, 1775, 1461};
    CalcState fresh(v->engine);
    enterWeek(fresh, *v, week);
    v->calculate(fresh);

    CalcState reused(v->engine);
    // A large week goes first, so anything left over from it would show in the second result.
    enterWeek(reused, *v, uniformWeek(3121));
    v->calculate(reused);
    enterWeek(reused, *v, week);  // clears, loads the tables again
    v->calculate(reused);
    EXPECT_EQ(summary(reused, *v), summary(fresh, *v));
  }
}

TEST(CalcState, ClearEmptiesEverything) {
  const Variant& v = rotaplan4Variant();
  CalcState s(v.engine);
  enterWeek(s, v, uniformWeek(6));
  v.calculate(s);
  // Set to something other than Results, so the check below can tell that clear resets it.
  s.menuMode = MenuMode::Error;
  s.clear();
  EXPECT_EQ(s.DayName[1], "");
  EXPECT_EQ(s.exchangeTable[1][1], 0);
  EXPECT_EQ(s.daysOff.size(), 0u);
  EXPECT_EQ(s.menuMode, MenuMode::Results);
  EXPECT_EQ(s.builtInPosition, 0u);
  // A cleared state yields only separators and zeros. A day name, a nonzero digit or an equals
  // sign from a pattern count would be found.
  EXPECT_EQ(summary(s, v).find_first_not_of(":/0 "), std::string::npos);
}

TEST(BuiltInTables, LoadTheDayNamesAndEveryRow) {
  const Variant& v4 = rotaplan4Variant();
  CalcState s(v4.engine);
  loadBuiltInTables(s, v4.engine);
  EXPECT_EQ(s.DayName[1], "Mo");
  EXPECT_EQ(s.DayName[7], "Su");
  EXPECT_EQ(s.DayName[8], "");
  // The row trades 123 and 147 for 127 and 134. Both pairs hold the days 1, 1, 2, 3, 4 and 7, so
  // the runs off on each day stay the same.
  EXPECT_EQ((std::array{s.exchangeTable[1][1], s.exchangeTable[1][2], s.exchangeTable[1][3],
                        s.exchangeTable[1][4]}),
            (std::array<Count, 4>{123, 147, 127, 134}));
  EXPECT_EQ(s.exchangeTable[272][4], 567);
  EXPECT_EQ(s.exchangeTable[137][1], 145);

  const Variant& v5 = rotaplan5Variant();
  CalcState s5(v5.engine);
  loadBuiltInTables(s5, v5.engine);
  EXPECT_EQ(s5.exchangeTable[1][2], 37);
  EXPECT_EQ(s5.exchangeTable[70][4], 67);
  // The five-day table ends at row 70.
  EXPECT_THROW(s5.exchangeTable[71][1], Fault);
}

TEST(Faults, IndexesOutsideTheDimensionedRanges) {
  const Variant& v4 = rotaplan4Variant();
  CalcState s(v4.engine);
  EXPECT_NO_THROW(s.patternCount[567]);
  EXPECT_THROW(s.patternCount[568], Fault);
  EXPECT_THROW(s.patternCount[-1], Fault);
  EXPECT_NO_THROW(s.workRuns[10]);
  EXPECT_THROW(s.workRuns[11], Fault);
  EXPECT_THROW(s.DayName[11], Fault);
  EXPECT_THROW(s.exchangeTable[273][1], Fault);
  EXPECT_THROW(s.exchangeTable[1][5], Fault);
  EXPECT_THROW(s.daysOff[0], Fault);  // no slots until the sizing
  EXPECT_THROW(s.daysOff.range(1, 3), Fault);
  // The second argument is a length: 445 counts from 123 end at 567, the last index, and 446 would
  // reach 568.
  EXPECT_NO_THROW(s.patternCount.range(123, 445));
  EXPECT_THROW(s.patternCount.range(123, 446), Fault);

  CalcState s5(rotaplan5Variant().engine);
  EXPECT_NO_THROW(s5.patternCount[67]);
  EXPECT_THROW(s5.patternCount[68], Fault);
}

TEST(Faults, DaysOffBeyondTheStoreCannotBeObtained) {
  CalcState s(rotaplan4Variant().engine);
  // Enough for 5461 runs with three days off each, the run count of the four-day week with 3121
  // runs a day.
  EXPECT_NO_THROW(s.sizeDaysOff(16383));
  EXPECT_EQ(s.daysOff[16383], 0);
  EXPECT_THROW(s.daysOff[16384], Fault);
  EXPECT_THROW(s.sizeDaysOff(16384), Fault);
}

TEST(Faults, AnExchangeCodeOutsideThePatternRange) {
  const Variant& v = rotaplan5Variant();
  CalcState s(v.engine);
  enterWeek(s, v, uniformWeek(6));
  // Must follow enterWeek, which loads the table again. The five-day counts end at 67, so 99 has
  // no place in them.
  s.exchangeTable[3][3] = 99;
  EXPECT_THROW(v.calculate(s), Fault);
}

TEST(Faults, RunningOutOfBuiltInItems) {
  // A copy, so the variant's own rows stay untouched. Its six codes fill one row of four and leave
  // the second two short.
  EngineFacts shortRows = rotaplan5Variant().engine;
  shortRows.exchangeRows = " 12,37,17,23\n 12,47";
  CalcState s(shortRows);
  EXPECT_THROW(loadBuiltInTables(s, shortRows), Fault);
}

}  // namespace
