/*
 * Chains the steps that turn a week's counts into runs, patterns and split totals, passing results
 * along in the state. One path also fills the daysOff slots; the other only counts patterns and
 * reuses a ready exchange plan.
 */
#include "engine_steps/calculate.h"

#include "core/pattern_codes.h"
#include "engine_steps/steps.h"

namespace engine_steps {

void classifySplits(CalcState& s, const EngineFacts& engine) {
  using pattern_codes::Split;
  // When the first class holds the second, 10 runs with 6 consecutive give splitCount1 = 4, even
  // if 3 of those 4 are also in splitCount2.
  const int offDays = engine.offDaysPerRun;
  // Su and Mo are neighbours: a run whose days off are all together is no split.
  s.splitCount1 = engine.firstSplitHoldsSecond
                      ? s.runCount - runsWith(s, pattern_codes::codesOf(Split::None, offDays))
                      : runsWith(s, pattern_codes::codesOf(Split::First, offDays));
  // Without runs there is nothing to divide by, so the percentage keeps its earlier value.
  if (s.runCount > 0) s.splitPercent1 = percentOfRuns(s.splitCount1, s.runCount);
  s.splitCount2 = runsWith(s, pattern_codes::codesOf(Split::Second, offDays));
  if (s.runCount > 0) s.splitPercent2 = percentOfRuns(s.splitCount2, s.runCount);
}

void calculate(CalcState& state, const EngineFacts& engine) {
  sizeRuns(state, engine.workDaysPerRun, engine.offDaysPerRun, engine.extrasOrder);
  // Needs the offByDay counts and the slots sized by sizeRuns.
  layOutDaysOff(state, engine.offDaysPerRun);
  exchangePatterns(state);
  // Comes last because the exchanges change the pattern counts it adds up.
  classifySplits(state, engine);
}

void calculateCounts(CalcState& state, const EngineFacts& engine, const ExchangePlan& plan) {
  sizeRunCounts(state, engine.workDaysPerRun, engine.extrasOrder);
  countPatterns(state, engine.offDaysPerRun);
  // A plan whose row count differs from the state's table raises a Fault.
  exchangePatterns(state, plan);
  classifySplits(state, engine);
}

}  // namespace engine_steps
