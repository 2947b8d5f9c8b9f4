/*
 * Runs the engine on one week after another in a single state, so that the tables are loaded just
 * once, in the constructor. reset puts back the inputs and results of the previous week, after
 * which either the whole calculation or only the steps up to the exchange can run.
 * matchesFreshState checks this reuse against a state built from scratch.
 */
#include "bench/engine/week_runner.h"

#include "core/builtin_tables.h"
#include "core/week.h"
#include "engine_steps/steps.h"

namespace engine_bench {
namespace {

// Codes whose digits are off days 1..7 in strictly ascending order, with as
// many digits as the variant has days off per run.
std::vector<int> codesOf(const Variant& v) {
  std::vector<int> codes;
  for (int code = v.engine.patternCodeMin; code <= v.engine.patternCodeMax; ++code) {
    int digits = 0;
    int rest = code;
    int previous = 10;
    bool ascending = true;
    while (rest > 0) {
      const int digit = rest % 10;
      // Digits come off from the right, so each must be smaller than the one before: 146 gives 6,
      // 4, 1 and passes, 164 gives 4, 6 and fails. The starting 10 lets any last digit through.
      if (digit < 1 || digit > 7 || digit >= previous) ascending = false;
      previous = digit;
      rest /= 10;
      ++digits;
    }
    if (ascending && digits == v.engine.offDaysPerRun) codes.push_back(code);
  }
  return codes;
}

bool sameDays(const DayArray& a, const DayArray& b) {
  // Goes past the seven days to slots that reset does not write, so leftovers there count as a
  // difference too.
  for (int d = 0; d <= 10; ++d) {
    if (a[d] != b[d]) return false;
  }
  return true;
}

}  // namespace

bool acceptedWeek(const Week& week, const Variant& variant) {
  long total = 0;
  for (Count n : week) {
    if (n < 0 || n > 9999) return false;
    total += n;
  }
  return total <= variant.engine.weeklyLimit;
}

WeekRunner::WeekRunner(const Variant& variant)
    : variant_(&variant), state_(variant.engine), validCodes_(codesOf(variant)) {
  state_.clear();
  loadBuiltInTables(state_, variant.engine);
}

void WeekRunner::reset(const Week& week) {
  CalcState& s = state_;
  Count total = 0;
  for (int d = 1; d <= 7; ++d) {
    const Count n = week[d - 1];
    s.enteredRuns[d] = n;
    s.workRuns[d] = n;
    s.extrasByDay[d] = 0;
    s.offByDay[d] = 0;
    total += n;
  }
  s.weeklyRuns = total;
  s.workTotal = total;
  s.runCount = 0;
  s.totalExtras = 0;
  Count* counts = s.patternCount.data();
  // Clearing the valid codes alone keeps the reset cheap, but it relies on runs never landing on
  // another code, where a count would carry over into the next week.
  for (int code : validCodes_) counts[code] = 0;
  s.splitCount1 = 0;
  s.splitPercent1 = 0;
  s.splitCount2 = 0;
  s.splitPercent2 = 0;
}

// Sizing must come before the layout, and the layout before the exchange, which trades the
// laid-out pattern counts. The state keeps the counts after the exchange, and callers may read
// them.
int WeekRunner::sweeps(const Week& week) {
  reset(week);
  const Variant& v = *variant_;
  engine_steps::sizeRuns(state_, v.engine.workDaysPerRun, v.engine.offDaysPerRun,
                         v.engine.extrasOrder);
  engine_steps::layOutDaysOff(state_, v.engine.offDaysPerRun);
  return engine_steps::exchangePatterns(state_);
}

int WeekRunner::codesWithRuns() const {
  int n = 0;
  for (int code : validCodes_) n += state_.patternCount[code] > 0 ? 1 : 0;
  return n;
}

int WeekRunner::daysWithExtras() const {
  int n = 0;
  for (int d = 1; d <= 7; ++d) n += state_.extrasByDay[d] > 0 ? 1 : 0;
  return n;
}

// The runner may still hold an earlier week, so a second call in a row also tests the reset after
// a full calculation. The runner is left with this week calculated.
bool matchesFreshState(WeekRunner& runner, const Week& week) {
  const Variant& v = runner.variant();
  CalcState fresh(v.engine);
  startPass(fresh, v.engine);
  enterWeek(fresh, week);
  v.calculate(fresh);

  runner.reset(week);
  runner.calculate();
  const CalcState& s = runner.state();

  if (!sameDays(s.enteredRuns, fresh.enteredRuns) || !sameDays(s.workRuns, fresh.workRuns) ||
      !sameDays(s.extrasByDay, fresh.extrasByDay) || !sameDays(s.offByDay, fresh.offByDay)) {
    return false;
  }
  if (s.weeklyRuns != fresh.weeklyRuns || s.workTotal != fresh.workTotal ||
      s.runCount != fresh.runCount || s.totalExtras != fresh.totalExtras ||
      s.splitCount1 != fresh.splitCount1 || s.splitPercent1 != fresh.splitPercent1 ||
      s.splitCount2 != fresh.splitCount2 || s.splitPercent2 != fresh.splitPercent2) {
    return false;
  }
  if (s.patternCount.size() != fresh.patternCount.size()) return false;
  // Compares the whole array, not just the valid codes, to catch counts that reset would miss.
  for (std::size_t c = 0; c < s.patternCount.size(); ++c) {
    if (s.patternCount[c] != fresh.patternCount[c]) return false;
  }
  if (s.daysOff.size() != fresh.daysOff.size()) return false;
  for (std::size_t i = 0; i < s.daysOff.size(); ++i) {
    if (s.daysOff[i] != fresh.daysOff[i]) return false;
  }
  return true;
}

}  // namespace engine_bench
