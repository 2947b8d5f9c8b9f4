#include "engine5/calculate.h"

#include "core/pattern_codes.h"
#include "engine_steps/steps.h"

namespace engine5 {
namespace {

// Split days off: the two days off are not neighbours (Su and Mo are).
// Split weekdays off: split, and both days Mo to Fr.
void classifySplits(CalcState& s) {
  using pattern_codes::Split;
  static const auto none = pattern_codes::codesOf(Split::None, offDaysPerRun);
  static const auto second = pattern_codes::codesOf(Split::Second, offDaysPerRun);
  s.splitCount1 = s.runCount - engine_steps::runsWith(s, none);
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

}  // namespace engine5
