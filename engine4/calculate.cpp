#include "engine4/calculate.h"

#include "core/pattern_codes.h"
#include "engine_steps/steps.h"

namespace engine4 {
namespace {

// 2-1 split: exactly one pair of the three days off is consecutive; 1-1-1
// split: no pair is. Su and Mo are neighbours.
void classifySplits(CalcState& s) {
  using pattern_codes::Split;
  static const auto first = pattern_codes::codesOf(Split::First, offDaysPerRun);
  static const auto second = pattern_codes::codesOf(Split::Second, offDaysPerRun);
  s.splitCount1 = engine_steps::runsWith(s, first);
  if (s.runCount > 0) s.splitPercent1 = engine_steps::percentOfRuns(s.splitCount1, s.runCount);
  s.splitCount2 = engine_steps::runsWith(s, second);
  if (s.runCount > 0) s.splitPercent2 = engine_steps::percentOfRuns(s.splitCount2, s.runCount);
}

}  // namespace

void calculate(CalcState& state) {
  engine_steps::sizeRuns(state, workDaysPerRun, offDaysPerRun, extrasOrder);
  engine_steps::layOutDaysOff(state, offDaysPerRun);
  engine_steps::exchangePatterns(state);
  classifySplits(state);
}

void calculateCounts(CalcState& state, const engine_steps::ExchangePlan& plan) {
  engine_steps::sizeRunCounts(state, workDaysPerRun, extrasOrder);
  engine_steps::countPatterns(state, offDaysPerRun);
  engine_steps::exchangePatterns(state, plan);
  classifySplits(state);
}

}  // namespace engine4
