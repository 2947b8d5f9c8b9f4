// The engine's exchange (the slots with runs and period jumps) and its layout without
// slots against the plain sweep loop and the slot layout: the same counts and
// the same number of sweeps on every week tried.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "bench/engine/bench_weeks.h"
#include "engine_steps/steps.h"
#include "plain_exchange.h"
#include "week.h"

namespace {

// One state per variant with the tables loaded, a week put in without
// clearing the rest: the fields the steps read and write are set again.
class Checker {
 public:
  explicit Checker(const Variant& v)
      : v_(v), slots_(v.engine), counts_(v.engine), oracle_(v.engine) {
    startPass(slots_, v.engine);
    startPass(counts_, v.engine);
    startPass(oracle_, v.engine);
    engine_steps::planExchange(counts_, plan_);
  }

  // Empty when the week agrees, else what differs.
  std::string check(const Week& week) {
    reset(slots_, week);
    reset(counts_, week);
    engine_steps::sizeRuns(slots_, v_.engine.workDaysPerRun, v_.engine.offDaysPerRun,
                           v_.engine.extrasOrder);
    engine_steps::layOutDaysOff(slots_, v_.engine.offDaysPerRun);
    engine_steps::sizeRunCounts(counts_, v_.engine.workDaysPerRun, v_.engine.extrasOrder);
    engine_steps::countPatterns(counts_, v_.engine.offDaysPerRun);
    const Count* laidOut = slots_.patternCount.data();
    const Count* counted = counts_.patternCount.data();
    Count* oracle = oracle_.patternCount.data();
    for (int c = v_.engine.patternCodeMin; c <= v_.engine.patternCodeMax; ++c) {
      if (laidOut[c] != counted[c]) return "layout, code " + std::to_string(c);
      oracle[c] = laidOut[c];
    }
    const int expected = plainExchange(oracle_);
    const int sweeps = engine_steps::exchangePatterns(counts_, plan_);
    if (sweeps != expected) {
      return std::to_string(sweeps) + " sweeps, the plain loop " + std::to_string(expected);
    }
    for (int c = v_.engine.patternCodeMin; c <= v_.engine.patternCodeMax; ++c) {
      if (oracle[c] != counted[c]) {
        return "exchange, code " + std::to_string(c);
      }
    }
    lastSweeps_ = sweeps;
    return {};
  }

  int lastSweeps() const { return lastSweeps_; }

 private:
  void reset(CalcState& s, const Week& week) {
    s.weeklyRuns = 0;
    for (int d = 1; d <= 7; ++d) {
      s.extrasByDay[d] = 0;
      s.offByDay[d] = 0;
      s.enterDay(d, week[d - 1]);
    }
    s.workTotal = s.weeklyRuns;
    s.runCount = 0;
    s.totalExtras = 0;
    Count* count = s.patternCount.data();
    for (int c = v_.engine.patternCodeMin; c <= v_.engine.patternCodeMax; ++c) count[c] = 0;
  }

  const Variant& v_;
  CalcState slots_, counts_, oracle_;
  engine_steps::ExchangePlan plan_;
  int lastSweeps_ = 0;
};

class Equivalence : public testing::TestWithParam<int> {
 protected:
  const Variant& variant() const {
    return GetParam() == 4 ? rotaplan4Variant() : rotaplan5Variant();
  }
};

// Every week whose days are all 0..6. The sanitizer build, many times slower,
// takes every 13th of them (and all with equal days).
TEST_P(Equivalence, EveryWeekOfSmallDays) {
  Checker checker(variant());
#ifdef ROTAPLAN_SANITIZED_BUILD
  constexpr int kStride = 13;
#else
  constexpr int kStride = 1;
#endif
  int index = 0;
  Week w{};
  for (int i = 0; i < 823543; ++i) {
    int rest = i;
    for (Count& n : w) {
      n = rest % 7;
      rest /= 7;
    }
    if (i % kStride != 0 && i % 137257 != 0) continue;
    ++index;
    const std::string differs = checker.check(w);
    ASSERT_TRUE(differs.empty()) << testing::PrintToString(w) << ": " << differs;
  }
  EXPECT_GT(index, 823543 / 14);
}

// Generated weeks over the whole range, and near the limit.
TEST_P(Equivalence, GeneratedWeeks) {
  const Variant& v = variant();
  Checker checker(v);
#ifdef ROTAPLAN_SANITIZED_BUILD
  constexpr int kWeeks = 20000;
#else
  constexpr int kWeeks = 300000;
#endif
  std::mt19937 rng(777u + GetParam());
  int long_running = 0;
  for (int i = 0; i < kWeeks; ++i) {
    Week w{};
    if (i % 2 == 0) {
      w = generatedWeek(rng, v.engine.weeklyLimit);
    } else {
      const Count top = std::min<Count>(9999, v.engine.weeklyLimit / 7 + (i % 4 == 1 ? 0 : 1500));
      do {
        for (Count& n : w) n = std::uniform_int_distribution<Count>(0, top)(rng);
      } while (w[0] + w[1] + w[2] + w[3] + w[4] + w[5] + w[6] > v.engine.weeklyLimit);
    }
    const std::string differs = checker.check(w);
    ASSERT_TRUE(differs.empty()) << testing::PrintToString(w) << ": " << differs;
    if (checker.lastSweeps() > 20) ++long_running;
  }
  // Some weeks sweep long enough for the period jumps to be taken.
  if (GetParam() == 4) {
    EXPECT_GT(long_running, 0);
  }
}

// The heaviest weeks known, and the worked weeks with many sweeps.
TEST_P(Equivalence, HeaviestWeeks) {
  const Variant& v = variant();
  Checker checker(v);
  const auto weeks = GetParam() == 4 ? engine_bench::weeks4() : engine_bench::weeks5();
  for (const auto& week : weeks) {
    const std::string differs = checker.check(week.days);
    ASSERT_TRUE(differs.empty()) << week.name << ": " << differs;
    EXPECT_EQ(checker.lastSweeps(), week.sweeps) << week.name;
  }
}

INSTANTIATE_TEST_SUITE_P(BothVariants, Equivalence, testing::Values(4, 5));

// With a trace every sweep is run and every trade recorded, as the plain loop
// records them.
TEST(EquivalenceTrace, TradesOfTheHeaviestWeek) {
  const Variant& v = rotaplan4Variant();
  CalcState s(v.engine), plain(v.engine);
  const Week week = engine_bench::weeks4().back().days;
  for (CalcState* state : {&s, &plain}) {
    enterWeek(*state, v, week);
    engine_steps::sizeRuns(*state, v.engine.workDaysPerRun, v.engine.offDaysPerRun,
                           v.engine.extrasOrder);
    engine_steps::layOutDaysOff(*state, v.engine.offDaysPerRun);
  }
  std::vector<engine_steps::Trade> trace, plainTrace;
  EXPECT_EQ(engine_steps::exchangePatterns(s, &trace), plainExchange(plain, &plainTrace));
  ASSERT_EQ(trace.size(), plainTrace.size());
  for (std::size_t i = 0; i < trace.size(); ++i) {
    ASSERT_EQ(trace[i].sweep, plainTrace[i].sweep) << i;
    ASSERT_EQ(trace[i].row, plainTrace[i].row) << i;
    ASSERT_EQ(trace[i].moved, plainTrace[i].moved) << i;
  }
}

}  // namespace
