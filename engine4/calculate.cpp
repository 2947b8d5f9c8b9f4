#include "engine4/calculate.h"

#include "engine_steps/steps.h"

namespace engine4 {
namespace {

// 2-1 split: exactly one pair of the three days off is consecutive; 1-1-1
// split: no pair is. Su and Mo are neighbours.
void classifySplits(CalcState& s) {
  const auto& p = s.patternCount;
  s.splitCount1 = p[124] + p[125] + p[126] + p[134] + p[137] + p[145] + p[147] + p[156] + p[157];
  s.splitCount1 = p[235] + s.splitCount1 + p[236] + p[237] + p[245] + p[256] + p[267] + p[346] +
                  p[347] + p[356] + p[367] + p[457] + p[467];
  if (s.runCount > 0) s.splitPercent1 = engine_steps::percentOfRuns(s.splitCount1, s.runCount);
  s.splitCount2 = p[135] + p[136] + p[146] + p[246] + p[247] + p[257] + p[357];
  if (s.runCount > 0) s.splitPercent2 = engine_steps::percentOfRuns(s.splitCount2, s.runCount);
}

}  // namespace

void calculate(CalcState& state) {
  engine_steps::sizeRuns(state, workDaysPerRun, offDaysPerRun, extrasOrder);
  engine_steps::layOutDaysOff(state, offDaysPerRun);
  engine_steps::exchangePatterns(state);
  classifySplits(state);
}

}  // namespace engine4
