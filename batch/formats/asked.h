#pragma once

#include "planning/rules/labour_rules.h"

// What a run asks of the planner for every week, as the command line gives
// it: the formats lay out their columns by it, and the run makes the
// planner's questions from it.
namespace batch {

struct Asked {
  int workDaysPerRun = 0;       // 4 (--four) or 5 (--five); 0 when neither is given
  bool compare = false;         // both variants side by side
  bool best = false;            // the best assignment of the days off
  bool explain = false;         // why the split runs (sets best)
  int explainDistance = 3;      // how far the nearest weeks are searched
  bool rotation = false;        // order each week's lines into a rotating roster
  bool cover = false;           // the fewest runs that leave no work uncovered
  planning::LabourRules rules;  // weekends off (any answer), blocks (with --rotation)
};

}  // namespace batch
