#pragma once

#include <array>
#include <vector>

#include "core/count.h"
#include "core/week.h"
#include "planning/assignment/pattern_counts.h"
#include "planning/rules/labour_rules.h"

// A roster under every rule of a labour agreement, decided exactly: the
// lines (how many of each days-off pattern) and their order round the
// cycle, found together as one integer program over the counts of the
// lines, of the stretches of lines between weekends off and of their order
// (the model and its proof are at the top of roster_program.cpp).
//
//   RosterQuestion q;
//   q.offDaysPerRun = 3;
//   q.rules = rules;
//   q.choice = LineChoice::DaysOff;
//   q.offByDay = {...};
//   q.rank = true;
//   const Roster r = solveRoster(q);
//   if (r.outcome == RosterOutcome::Found) ... r.codes, r.splitRuns ...

namespace planning {

// What the lines may be.
enum class LineChoice {
  Given,    // these lines: lineCount per pattern
  DaysOff,  // any lines whose days off per day are offByDay (N runs, N = the sum / days off per
            // run)
  Cover,    // any number of runs from fewestRuns to mostRuns whose work covers need on every day
};

enum class ExcursionOrder { Walk, Places, Unordered };

struct RosterQuestion {
  int offDaysPerRun = 3;
  LabourRules rules;
  LineChoice choice = LineChoice::Given;
  std::vector<Count> lineCount;     // Given: per pattern of pattern_codes::all(offDaysPerRun)
  std::array<Count, 7> offByDay{};  // DaysOff: runs off Mo..Su
  Week need{};                      // Cover: work Mo..Su
  Count fewestRuns = 0;             // Cover: the runs searched
  Count mostRuns = 0;
  // Whether to rank the rosters that keep the rules: the fewest runs (with
  // Cover), then the fewest split runs, then the fewest of the second
  // class; otherwise any one of them is the answer.
  bool rank = false;
  // A number of split runs no roster can do with fewer of (0 when none is
  // known): the search stops at a roster that reaches it.
  Count splitFloor = 0;
  // The most split runs a roster may have (with weight on the second
  // class counted as in the rank: split runs times (runs + 1) plus those of
  // the second class); negative for no limit.
  long rankCap = -1;
  // How many relaxations the search may solve before it gives up.
  long partLimit = 20000;
  // The patterns the lines may take, per pattern of the variant; empty for
  // every one.
  std::vector<bool> patternsAllowed;
  // How the order of the excursions between weekends off is held, under a
  // weekend rule (roster_program.cpp): as a walk; with given lines and a
  // rule of two weekends or more, as places round the cycle, one per
  // weekend-off line (up to 64 of them), which prove orders impossible
  // more quickly where the cycle's length leaves no room, while the walk
  // finds orders more quickly; or not at all, a relaxation: then None is
  // proven and Found gives no roster, only that the excursions alone
  // would allow one.
  ExcursionOrder order = ExcursionOrder::Walk;
};

enum class RosterOutcome {
  Found,      // a roster that keeps the rules (with rank, the best there is)
  None,       // no roster keeps them, proven
  Unsettled,  // the search ended before it could decide
};

struct Roster {
  RosterOutcome outcome = RosterOutcome::None;
  std::vector<int> codes;  // the cycle, as pattern codes in order
  PatternCounts counts{};  // its lines per pattern
  Count runCount = 0;
  Count splitRuns = 0;
  Count splitCount2 = 0;
  // With rank: whether no roster ranks better than this one, proven;
  // when not (Found, the search ended first) or Unsettled, the fewest runs
  // (Cover, Unsettled) or split runs a roster could still have.
  bool rankProven = true;
  Count provenFloor = 0;
  long parts = 0;  // relaxations solved
};

Roster solveRoster(const RosterQuestion& question);

// The question decided in stages, each exact in what it settles, within
// question.partLimit relaxations in all. With A >= 2, first with shallow
// excursions (depth floor(L / A) at most: any order of them keeps every
// window), which finds rosters soon; then the excursions without their
// order, a relaxation, which proves there is none or sets a floor under
// the rank; then the walk; then, for given lines whose weekend-off lines
// are few and tight, the places. With rank, the best of what the stages
// found, proven best when a stage proves it.
Roster decideRoster(const RosterQuestion& question);

// The question ranked a step at a time, `floor` split runs being proven
// too few: whether a roster of at most so many split runs exists, from the
// floor up, until one does (the fewest split runs, proven), then its
// second class ranked; when a step is not decided, some roster, the rank
// left open above the floor proven (rankProven false, provenFloor).
Roster rankStepByStep(const RosterQuestion& question, Count floor);

// Whether the given lines (lineCount per pattern) can be ordered into a
// cycle that keeps the rules, and such an order (decideRoster).
Roster orderOfLines(int offDaysPerRun, const std::vector<Count>& lineCount,
                    const LabourRules& rules);

}  // namespace planning
