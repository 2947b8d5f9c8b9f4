#pragma once

namespace planning {

// The rules of a labour agreement that the planner's answers must meet.
//
//   LabourRules rules;
//   rules.weekendsOff = {1, 4};  // a weekend off in every four weeks
//   rules.blocks.minWorkDays = 4;

// Every operator has Saturday and Sunday both off in at least `weekends` of
// any `weeks` consecutive weeks (1 <= weekends <= weeks <= 52); not given
// while weeks is 0.
struct WeekendRule {
  int weekends = 0;
  int weeks = 0;

  bool given() const { return weeks > 0; }
};

// The most days a block may be long when no rule limits it: beyond any
// stretch of work or of days off that two lines of a roster can make.
inline constexpr int kNoBlockLimit = 14;

// Lengths of consecutive days, each followed through the week's end into
// the next line of a rotation: every stretch of work days and every block of
// days off within its bounds. The defaults are the rotation's own: no work
// stretch over six days, no other bound.
struct BlockRules {
  int minWorkDays = 1;
  int maxWorkDays = 6;
  int minDaysOff = 1;
  int maxDaysOff = kNoBlockLimit;
};

struct LabourRules {
  WeekendRule weekendsOff;
  BlockRules blocks;

  // Whether any rule is given beyond the work-stretch limit of every
  // rotation.
  bool beyondWorkStretch() const {
    return weekendsOff.given() || blocks.minWorkDays > 1 || blocks.minDaysOff > 1 ||
           blocks.maxDaysOff < kNoBlockLimit;
  }
};

}  // namespace planning
