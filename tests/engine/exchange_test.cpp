/*
 * Checks the pattern exchange of the engine against fixed results: how many sweeps it takes, which
 * rows trade and how many runs each pattern code holds at the end. A week goes into a CalcState,
 * the runs are sized, their days off are laid out, and only then does the exchange start from the
 * resulting counts, adding its trades to a trace. The same steps serve the table of short weeks
 * and two long-running ones. A last test tampers with the exchange table itself and expects
 * planning to throw.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine_steps/steps.h"
#include "week.h"

namespace {

// A trade expected in a sweep: its row, and the runs moved (0 where the case
// checks the row alone).
struct ExpectedTrade {
  // Sweeps are counted from 1, and so are rows, since the rows of the exchange table start at
  // index 1.
  int sweep;
  int row;
  // Zero is free to mean "not checked": a row trades only when its A and B both hold at least one
  // run, so a real trade moves 1 or more.
  Count moved = 0;
};

// The members variant and week must keep their names: the PrintTo template accepts a case only if
// it has both, and without it gtest would print the raw bytes of the case.
struct ExchangeCase {
  const Variant& variant;
  Week week;
  // Includes the closing sweep that finds nothing to trade, so a case whose last trade is in sweep
  // 3 gives 4, and one without trades gives 1.
  int sweeps;
  std::vector<ExpectedTrade> trades;
  // Keyed by pattern code, whose digits are the days off: eight runs on each of days 1 to 4 end as
  // {567, 8}. Codes without runs are left out.
  Patterns after;
};

using ::PrintTo;

class Exchange : public testing::TestWithParam<ExchangeCase> {};

TEST_P(Exchange, SweepsTradesAndFinalCounts) {
  const ExchangeCase& c = GetParam();
  CalcState s(c.variant.engine);
  enterWeek(s, c.variant, c.week);
  engine_steps::sizeRuns(s, c.variant.engine.workDaysPerRun, c.variant.engine.offDaysPerRun,
                         c.variant.engine.extrasOrder);
  engine_steps::layOutDaysOff(s, c.variant.engine.offDaysPerRun);
  std::vector<engine_steps::Trade> trace;
  EXPECT_EQ(engine_steps::exchangePatterns(s, &trace), c.sweeps);
  // Has to stop the test on a mismatch, because the loop indexes both lists by the length of the
  // trace and would read past the end of a shorter c.trades.
  ASSERT_EQ(trace.size(), c.trades.size());
  for (std::size_t i = 0; i < trace.size(); ++i) {
    EXPECT_EQ(trace[i].sweep, c.trades[i].sweep) << "trade " << i;
    EXPECT_EQ(trace[i].row, c.trades[i].row) << "trade " << i;
    if (c.trades[i].moved != 0) {
      EXPECT_EQ(trace[i].moved, c.trades[i].moved) << "trade " << i;
    }
  }
  // Compares whole maps, so a code that holds runs but is not listed fails as well as a wrong
  // count.
  EXPECT_EQ(patternsOf(s, c.variant), c.after);
}

// The cases keep references to these variants, which therefore have to outlive every test.
const Variant& v4 = rotaplan4Variant();
const Variant& v5 = rotaplan5Variant();

INSTANTIATE_TEST_SUITE_P(
    FourDay, Exchange,
    testing::Values(
        ExchangeCase{v4, uniformWeek(0), 1, {}, {}},
        ExchangeCase{v4, uniformWeek(1), 1, {}, {{123, 1}}},
        ExchangeCase{v4, {8, 8, 8, 8, 0, 0, 0}, 1, {}, {{567, 8}}},
        ExchangeCase{v4, {20, 5, 5, 5, 5, 0, 0}, 1, {}, {{267, 2}, {367, 2}, {467, 1}, {567, 1}}},
        ExchangeCase{
            v4, uniformWeek(2), 2, {{1, 84, 1}, {1, 240, 1}}, {{123, 1}, {234, 1}, {567, 1}}},
        ExchangeCase{v4,
                     uniformWeek(3),
                     3,
                     {{1, 87}, {1, 103}, {1, 198}, {2, 67}},
                     {{123, 1}, {124, 1}, {234, 1}, {567, 2}}},
        ExchangeCase{v4,
                     uniformWeek(4),
                     3,
                     {{1, 81}, {1, 102}, {1, 174}, {1, 250}, {2, 24}, {2, 43}, {2, 62}, {2, 199}},
                     {{123, 1}, {124, 1}, {134, 1}, {234, 1}, {567, 3}}},
        ExchangeCase{v4,
                     uniformWeek(6),
                     3,
                     {{1, 87, 2}, {1, 103, 2}, {1, 198, 1}, {1, 201, 1}, {2, 67}, {2, 124}},
                     {{123, 2}, {124, 1}, {134, 1}, {234, 2}, {567, 4}}},
        ExchangeCase{v4,
                     {7, 7, 7, 7, 7, 7, 0},
                     2,
                     {{1, 118, 1}, {1, 164, 2}, {1, 251, 1}, {1, 272, 3}},
                     {{127, 3}, {237, 1}, {347, 3}, {567, 3}}},
        ExchangeCase{v4,
                     {10, 10, 10, 10, 10, 4, 3},
                     4,
                     {{1, 142},
                      {1, 149},
                      {1, 198},
                      {2, 20},
                      {2, 66},
                      {2, 130},
                      {2, 199},
                      {2, 220},
                      {3, 66},
                      {3, 71},
                      {3, 121}},
                     {{167, 4}, {234, 3}, {237, 1}, {267, 1}, {467, 1}, {567, 4}}}));

// A trade takes the same number from A and B as it adds to C and D, so the run total stays put: in
// the week of 100s the final counts still add up to 118, which is 590 daily runs divided by 5.
INSTANTIATE_TEST_SUITE_P(
    FiveDay, Exchange,
    testing::Values(ExchangeCase{v5, uniformWeek(0), 1, {}, {}},
                    ExchangeCase{v5,
                                 {7, 7, 7, 7, 7, 7, 0},
                                 1,
                                 {},
                                 {{17, 1}, {27, 2}, {37, 2}, {47, 1}, {57, 1}, {67, 1}}},
                    ExchangeCase{v5,
                                 uniformWeek(5),
                                 2,
                                 {{1, 12, 1}, {1, 21, 1}, {1, 64, 1}, {1, 68, 1}, {1, 70, 1}},
                                 {{12, 2}, {34, 1}, {35, 1}, {45, 1}, {67, 2}}},
                    ExchangeCase{v5,
                                 {10, 10, 10, 10, 10, 4, 3},
                                 4,
                                 {{1, 33}, {1, 53}, {1, 55}, {2, 4}, {2, 61}, {3, 1}},
                                 {{17, 1}, {23, 2}, {45, 1}, {67, 7}}},
                    ExchangeCase{
                        v5,
                        {100, 100, 100, 100, 100, 50, 40},
                        4,
                        {{1, 33, 14},
                         {1, 35, 4},
                         {1, 55, 14},
                         {1, 56, 4},
                         {1, 66, 4},
                         {2, 4, 14},
                         {2, 12, 4},
                         {2, 61, 10},
                         {3, 1, 10}},
                        {{12, 8}, {17, 10}, {23, 10}, {34, 4}, {35, 4}, {45, 14}, {67, 68}}},
                    ExchangeCase{v5,
                                 uniformWeek(4),
                                 2,
                                 {{1, 12}, {1, 44}, {1, 53}},
                                 {{12, 1}, {23, 1}, {34, 1}, {45, 1}, {67, 1}}}));

// The largest accepted week and the week whose go-between keeps trading one
// run at a time: the counts of trades per sweep and the final patterns.
TEST(Exchange, LongRunningFourDayWeeks) {
  CalcState s(v4.engine);
  std::vector<engine_steps::Trade> trace;
  // Both weeks go through the same s and trace, captured by reference, so the checks after a call
  // see the week run last and must come before the next call.
  auto run = [&](const Week& week) {
    enterWeek(s, v4, week);
    engine_steps::sizeRuns(s, 4, 3, v4.engine.extrasOrder);
    engine_steps::layOutDaysOff(s, 3);
    // Without this the second week's trace size would include the 21 trades of the first.
    trace.clear();
    return engine_steps::exchangePatterns(s, &trace);
  };

  EXPECT_EQ(run(uniformWeek(3121)), 3);
  int firstSweep = 0;
  bool row81 = false;
  for (const auto& t : trace) {
    if (t.sweep == 1) ++firstSweep;
    // A row is visited once per sweep, so this is set at most once; it stays false if row 81 makes
    // no trade in sweep 1.
    if (t.sweep == 1 && t.row == 81) row81 = t.moved == 779;
  }
  EXPECT_EQ(firstSweep, 12);
  // The third sweep only confirms that nothing is left to trade, so the 9 others belong to sweep
  // 2.
  EXPECT_EQ(trace.size(), 12u + 9u);
  EXPECT_TRUE(row81);
  EXPECT_EQ(patternsOf(s, v4),
            (Patterns{{123, 781}, {124, 780}, {134, 780}, {234, 780}, {567, 2340}}));

  EXPECT_EQ(run({15, 3112, 2253, 1431, 1077, 1775, 1461}), 418);
  EXPECT_EQ(trace.size(), 631u);
  // The final counts below add up to the same 2670.
  EXPECT_EQ(s.runCount, 2670);
  EXPECT_EQ(
      patternsOf(s, v4),
      (Patterns{{127, 1}, {134, 196}, {135, 222}, {145, 1043}, {157, 313}, {167, 880}, {567, 15}}));
}

// The sweeps know a row by its A and B: rows out of that order, or two with
// the same A and B, are refused when the rows are planned.
TEST(Exchange, PlanRefusesRowsOutOfOrder) {
  CalcState s(v4.engine);
  enterWeek(s, v4, uniformWeek(1));
  auto plan = std::make_unique<engine_steps::ExchangePlan>();
  // The untouched table has to pass first, so that the throws below can be put down to the edits.
  EXPECT_NO_THROW(engine_steps::planExchange(s, *plan));
  std::swap(s.exchangeTable[1], s.exchangeTable[2]);
  EXPECT_THROW(engine_steps::planExchange(s, *plan), Fault);
  // After the swap, index 2 holds the former row 1; copying it to index 1 leaves two rows with
  // equal A and B, which tests the duplicate rather than the order.
  s.exchangeTable[1] = s.exchangeTable[2];
  EXPECT_THROW(engine_steps::planExchange(s, *plan), Fault);
}

}  // namespace
