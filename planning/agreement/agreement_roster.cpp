#include "planning/agreement/agreement_roster.h"

#include <algorithm>

#include "core/pattern_codes.h"
#include "planning/assignment/cover.h"
#include "planning/assignment/weekend_best.h"

namespace planning {

namespace {

// The relaxations each search may take: ranking rosters, and only asking
// whether one exists.
constexpr long kRankParts = 4000;
constexpr long kExistParts = 2000;
// The cover's runs are searched from the fewest the weekend rule allows up
// to this many times them and kCoverRunsBeyond more; beyond, a roster of
// any number of runs is looked for.
constexpr Count kCoverRunsTimes = 3;
constexpr Count kCoverRunsBeyond = 30;
// A count of runs beyond any week: the open end of the last search.
constexpr Count kAnyRuns = 1 << 20;
// When the search for the fewest runs ends first, the counts of runs tried
// one by one from the floor it proved.
constexpr Count kCoverCountsTried = 8;

std::vector<Count> countsOf(int offDaysPerRun, const PatternCounts& counts) {
  return {counts.begin(),
          counts.begin() + static_cast<long>(pattern_codes::all(offDaysPerRun).size())};
}

// Whether some roster exists under the rules.
RosterOutcome rosterExists(RosterQuestion q) {
  q.rank = false;
  q.partLimit = kExistParts;
  return decideRoster(q).outcome;
}

// Each rule asked left out, and the least work-stretch limit, for the
// question (its lines and rules) that has no roster. A roster within a
// limit is one within every larger limit, so the limits are halved
// between the largest without one and the smallest with one, starting
// from none at 14; a limit left unsettled is passed over upwards.
AgreementConflicts conflictsOf(const RosterQuestion& asked) {
  AgreementConflicts c;
  for (LabourRule rule : rulesThatBind(asked.rules)) {
    RosterQuestion q = asked;
    q.rules = without(asked.rules, rule);
    c.withoutRule.push_back({rule, rosterExists(q)});
  }
  const auto at = [&](int limit) {
    RosterQuestion q = asked;
    q.rules.blocks.maxWorkDays = limit;
    return rosterExists(q);
  };
  int none = 0, some = kNoBlockLimit + 1;  // none at `none` and below; one at `some`
  const RosterOutcome top = at(kNoBlockLimit);
  if (top == RosterOutcome::None) return c;
  if (top == RosterOutcome::Unsettled) {
    c.smallestMaxWorkDaysProven = false;
    return c;
  }
  some = kNoBlockLimit;
  while (some - none > 1) {
    const int mid = (none + some) / 2;
    const RosterOutcome o = at(mid);
    if (o == RosterOutcome::Found) {
      some = mid;
    } else if (o == RosterOutcome::None) {
      none = mid;
    } else {
      c.smallestMaxWorkDaysProven = false;
      none = mid;  // not ruled out: the smallest found stands, unproven
    }
  }
  c.smallestMaxWorkDays = some;
  return c;
}

}  // namespace

AgreementRoster rosterOfRuns(int offDaysPerRun, const std::array<Count, 7>& offByDay,
                             const LabourRules& rules, Count splitFloor, bool rank) {
  AgreementRoster a;
  RosterQuestion q;
  q.offDaysPerRun = offDaysPerRun;
  q.rules = rules;
  q.choice = LineChoice::DaysOff;
  q.offByDay = offByDay;
  q.rank = rank;
  q.splitFloor = splitFloor;
  q.partLimit = kRankParts;
  long total = 0;
  for (Count c : offByDay) total += c;
  const Count runs = static_cast<Count>(total / offDaysPerRun);
  // Every roster of the runs has ceil(A n / B) weekend-off lines at least:
  // beyond the most any assignment of the days off has, there is none.
  if (rules.weekendsOff.given() &&
      weekendRunsNeeded(rules.weekendsOff, runs) > mostWeekendsOff(offDaysPerRun, offByDay)) {
    a.outcome = RosterOutcome::None;
  } else if (!rank) {
    a.outcome = rosterExists(q);
  } else {
    a.roster = decideRoster(q);
    a.outcome = a.roster.outcome;
    a.extraSplitRuns = std::max<Count>(0, a.roster.splitRuns - splitFloor);
  }
  if (a.outcome != RosterOutcome::Found) a.conflicts = conflictsOf(q);
  return a;
}

// The cover's question when the search for the fewest runs ended first
// with `floor` proven: each count from the floor up, whether some roster
// of exactly so many runs exists (a search that stops at the first, which
// the relaxation steers to one far sooner than it closes the gap of the
// count). The first count with one, every smaller count proven to have
// none, is the fewest; its rosters are then ranked. Unsettled, with the
// floor raised past the counts proven, when a count is not decided.
Roster coverCountByCount(const RosterQuestion& q, Count floor) {
  Roster r;
  r.outcome = RosterOutcome::Unsettled;
  r.provenFloor = std::max(floor, q.fewestRuns);
  const Count first = r.provenFloor;
  for (Count n = first; n <= q.mostRuns && n < first + kCoverCountsTried; ++n) {
    RosterQuestion at = q;
    at.fewestRuns = at.mostRuns = n;
    at.rank = false;
    at.partLimit = kExistParts;
    const Roster any = decideRoster(at);
    if (any.outcome == RosterOutcome::Unsettled) return r;
    if (any.outcome == RosterOutcome::None) {
      r.provenFloor = n + 1;
      continue;
    }
    at.rank = true;
    at.partLimit = kRankParts;
    Roster ranked = decideRoster(at);
    if (ranked.outcome == RosterOutcome::Found) return ranked;
    // The rank left open: the roster found, no better one ruled out.
    Roster found = any;
    found.rankProven = false;
    found.provenFloor = 0;
    return found;
  }
  if (r.provenFloor > q.mostRuns) r.outcome = RosterOutcome::None;
  return r;
}

AgreementCover agreementCover(int offDaysPerRun, const Week& need, const LabourRules& rules) {
  AgreementCover a;
  const Cover plain = fullCover(offDaysPerRun, need, rules.weekendsOff);
  const Cover work = fullCover(offDaysPerRun, need, {});
  RosterQuestion q;
  q.offDaysPerRun = offDaysPerRun;
  q.rules = rules;
  q.choice = LineChoice::Cover;
  q.need = need;
  q.rank = true;
  q.partLimit = kRankParts;
  const auto take = [&](const Roster& r) {
    a.outcome = RosterOutcome::Found;
    a.roster = r;
    a.runCount = r.runCount;
    const auto codes = pattern_codes::all(offDaysPerRun);
    for (std::size_t j = 0; j < codes.size(); ++j) {
      for (int d = 1; d <= 7; ++d) {
        if (pattern_codes::holdsDay(codes[j], d))
          a.offByDay[static_cast<std::size_t>(d - 1)] += r.counts[j];
      }
    }
    for (std::size_t d = 0; d < 7; ++d) a.spare[d] = r.runCount - a.offByDay[d] - need[d];
    a.weekendsOff = weekendsOffOf(offDaysPerRun, r.counts);
    a.boundBy = r.runCount == work.runCount    ? CoverBound::Work
                : r.runCount == plain.runCount ? CoverBound::Weekends
                                               : CoverBound::Blocks;
  };
  if (!plain.exists) {
    a.noneAtAnyCount = true;
  } else {
    // The cover's own lines, when they go round within the rules, are the
    // best there is: no roster needs fewer runs or has fewer split runs.
    const std::vector<Count> lines = countsOf(offDaysPerRun, plain.best.patternCount);
    const Rotation own = rotate(offDaysPerRun, lines, rules);
    if (own.verdict == OrderVerdict::Feasible) {
      Roster r;
      r.outcome = RosterOutcome::Found;
      r.codes = own.codes;
      r.counts = plain.best.patternCount;
      r.runCount = plain.runCount;
      r.splitRuns = plain.best.splitRuns;
      r.splitCount2 = plain.best.splitCount2;
      take(r);
      return a;
    }
    q.fewestRuns = plain.runCount;
    q.mostRuns = plain.runCount * kCoverRunsTimes + kCoverRunsBeyond;
    Roster r = decideRoster(q);
    if (r.outcome == RosterOutcome::Unsettled) r = coverCountByCount(q, r.provenFloor);
    if (r.outcome == RosterOutcome::None) {
      // Beyond the runs searched: any number of them.
      RosterQuestion beyond = q;
      beyond.fewestRuns = q.mostRuns + 1;
      beyond.mostRuns = kAnyRuns;
      beyond.rank = false;
      beyond.partLimit = kExistParts;
      const Roster far = decideRoster(beyond);
      if (far.outcome == RosterOutcome::None) {
        a.noneAtAnyCount = true;
      } else if (far.outcome == RosterOutcome::Found) {
        beyond.mostRuns = far.runCount;
        beyond.rank = true;
        beyond.partLimit = kRankParts;
        r = decideRoster(beyond);
      } else {
        r.outcome = RosterOutcome::Unsettled;
        r.provenFloor = beyond.fewestRuns;
      }
    }
    if (r.outcome == RosterOutcome::Found) {
      take(r);
      return a;
    }
    a.outcome = r.outcome;
    a.searchedUpTo = r.outcome == RosterOutcome::Unsettled ? r.provenFloor : q.mostRuns;
  }
  if (a.noneAtAnyCount) a.outcome = RosterOutcome::None;
  RosterQuestion open = q;
  open.fewestRuns = std::max<Count>(1, work.runCount);
  open.mostRuns = kAnyRuns;
  if (plain.exists || rules.weekendsOff.given()) a.conflicts = conflictsOf(open);
  return a;
}

}  // namespace planning
