#pragma once

#include <vector>

#include "planning/rotation/linear_branch_and_bound.h"
#include "planning/rotation/linear_program.h"

// The order of the excursions of a rotation under a weekend rule: a walk
// through states, each the hub class the last excursion ended in and the
// depths of the last A - 1 excursions (roster_program.cpp has the model).
// An excursion of kind (from, to, depth) may be taken from a state of
// class `from` when its depth and those of the state sum to L at most.
//
//   ExcursionWalk walk(classes, rule.weekends, rule.weeks - rule.weekends, kinds);
//   walk.addTo(program, kindColumn, most);  // a relaxation of the order
//   const WalkRound round = walk.arrange(counts, 2000);

namespace planning {

struct ExcursionKind {
  int from = 0;  // hub classes
  int to = 0;
  int depth = 0;  // lines not weekend-off before its weekend-off line
};

enum class WalkOutcome {
  Found,      // round holds the kinds in an order that keeps the window
  None,       // no order of these excursions keeps it, proven
  Unsettled,  // the search ended before it could say
};

struct WalkRound {
  WalkOutcome outcome = WalkOutcome::None;
  std::vector<int> kinds;  // the kinds in the order of the round (indices into the kinds given)
  long parts = 0;
};

class ExcursionWalk {
 public:
  ExcursionWalk(int classes, int weekends, int depthLimit, std::vector<ExcursionKind> kinds);

  // Whether the states are too many for the walk to be worked out.
  bool tooLarge() const { return tooLarge_; }
  std::size_t steps() const { return steps_.size(); }

  // Adds the walk to a program: a whole column per step, the steps of each
  // kind summing to the column of that kind, every state left as often as
  // it is entered. The columns, one per step.
  std::vector<int> addTo(LinearProgram& program, const std::vector<int>& kindColumn,
                         long most) const;

  // The round of a whole walk (the steps taken, per step's column) when its
  // states in use are joined; none (outcome None) when they fall apart.
  WalkRound roundOf(const std::vector<int>& stepColumn, const std::vector<long>& point) const;

  // For a whole walk whose states in use fall apart: three branches that
  // hold every joined walk and not this one (a state of one part unused,
  // one of another unused, a step between the parts).
  PointCheck splitApart(const std::vector<int>& stepColumn, const std::vector<long>& point) const;

  // An order of count[k] excursions of each kind k round a cycle in which
  // every A consecutive excursions have depths summing to L at most and
  // each starts from the class the one before ended in.
  WalkRound arrange(const std::vector<long>& count, long partLimit) const;

 private:
  struct Step {
    int from = 0, to = 0;  // states
    int kind = 0;
  };

  // The states joined by the steps taken: a label per state (its part's
  // smallest state), -1 for a state unused.
  std::vector<int> partsOf(const std::vector<int>& stepColumn,
                           const std::vector<long>& point) const;

  std::vector<ExcursionKind> kinds_;
  std::vector<Step> steps_;
  int states_ = 0;
  bool tooLarge_ = false;
};

}  // namespace planning
