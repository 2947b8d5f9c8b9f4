#pragma once

#include <array>
#include <vector>

#include "core/count.h"
#include "core/week.h"
#include "planning/rotation/roster_program.h"
#include "planning/rotation/rotation.h"
#include "planning/rules/labour_rules.h"

// The rosters of a week under every rule of a labour agreement, with the
// lines chosen for them (roster_program.h decides them exactly): the roster
// of the week's own runs, their days off per day as the week gives them,
// with the fewest split runs; and the fewest runs for which a roster leaves
// no work uncovered. When there is none, which rules stand in the way and
// the least work-stretch limit at which one would exist.
//
//   const AgreementRoster r = rosterOfRuns(3, offByDay, rules, best.splitRuns);
//   if (r.outcome == RosterOutcome::Found) ... r.roster.codes ...
//   const AgreementCover c = agreementCover(3, week, rules);

namespace planning {

// Whether a roster exists without one of the rules asked.
struct RosterWithout {
  LabourRule rule = LabourRule::MaxWorkDays;
  RosterOutcome outcome = RosterOutcome::None;
};

// What stands in the way when no roster exists: each rule asked (as the
// rotation asks them) with whether a roster exists without it, and the
// least work-stretch limit (1..14, 14 for no limit) at which one exists, 0
// when none does at any limit; proven when every smaller limit is.
struct AgreementConflicts {
  std::vector<RosterWithout> withoutRule;
  int smallestMaxWorkDays = 0;
  bool smallestMaxWorkDaysProven = true;
};

struct AgreementRoster {
  RosterOutcome outcome = RosterOutcome::None;
  Roster roster;  // with Found and rank: its lines and their order
  // With Found: split runs beyond the floor given (what the agreement
  // costs beyond the best assignment).
  Count extraSplitRuns = 0;
  AgreementConflicts conflicts;  // when not Found
};

// The roster of the week's runs (offByDay: runs off Mo..Su) that keeps the
// rules, with the fewest split runs and then of the second class; without
// `rank` only whether one exists. splitFloor is a number of split runs no
// roster can do with fewer of (the best assignment's, under the weekend
// rule when it is given).
AgreementRoster rosterOfRuns(int offDaysPerRun, const std::array<Count, 7>& offByDay,
                             const LabourRules& rules, Count splitFloor, bool rank);

// What bounds the fewest runs of the agreement's cover from below: the
// work itself (the fewest runs that cover it), the weekends (the weekend
// rule's weekend-off lines), or the blocks (no roster of fewer runs keeps
// the block rules and the order of the weekends).
enum class CoverBound { Work, Weekends, Blocks };

struct AgreementCover {
  RosterOutcome outcome = RosterOutcome::None;
  Roster roster;  // with Found: the lines and their order
  Count runCount = 0;
  std::array<Count, 7> offByDay{};
  std::array<Count, 7> spare{};  // runs at work beyond the need, Mo..Su
  Count weekendsOff = 0;
  CoverBound boundBy = CoverBound::Work;
  // The runs searched: with None no roster of up to so many runs covers
  // the work and keeps the rules (with none at any number when
  // noneAtAnyCount); with Unsettled, the fewest still possible.
  Count searchedUpTo = 0;
  bool noneAtAnyCount = false;
  AgreementConflicts conflicts;  // when not Found
};

// The fewest runs for which a roster covers every day's need (the work as
// typed, Mo..Su) and keeps the rules, with that roster: the fewest split
// runs and then of the second class among those of that many runs.
AgreementCover agreementCover(int offDaysPerRun, const Week& need, const LabourRules& rules);

// The cover's question (Cover lines, ranked) decided a count of runs at a
// time from `floor`, a count proven too few below: whether some roster of
// exactly so many runs exists, the first count with one being the fewest
// (its rosters then ranked); Unsettled when a count is not decided within
// the counts it tries, None when none is left up to q.mostRuns.
Roster coverCountByCount(const RosterQuestion& q, Count floor);

}  // namespace planning
