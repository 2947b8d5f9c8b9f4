#include "engine5/calculate.h"

#include "engine_steps/steps.h"

namespace engine5 {
namespace {

// Split days off: the two days off are not neighbours (Su and Mo are).
// Split weekdays off: split, and both days Mo to Fr.
void classifySplits(CalcState& s) {
  const auto& p = s.patternCount;
  s.splitCount1 = s.runCount - p[12] - p[17] - p[23] - p[34] - p[45] - p[56] - p[67];
  if (s.runCount > 0) s.splitPercent1 = engine_steps::percentOfRuns(s.splitCount1, s.runCount);
  s.splitCount2 = p[13] + p[14] + p[15] + p[24] + p[25] + p[35];
  if (s.runCount > 0) s.splitPercent2 = engine_steps::percentOfRuns(s.splitCount2, s.runCount);
}

}  // namespace

void calculate(CalcState& state) {
  engine_steps::sizeRuns(state, workDaysPerRun, offDaysPerRun, extrasOrder);
  engine_steps::layOutDaysOff(state, offDaysPerRun);
  engine_steps::exchangePatterns(state);
  classifySplits(state);
}

}  // namespace engine5
