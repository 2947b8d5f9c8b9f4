#pragma once

#include <string_view>
#include <vector>

#include "core/count.h"
#include "planning/agreement/agreement_roster.h"
#include "planning/assignment/best_assignment.h"
#include "planning/assignment/cover.h"
#include "planning/assignment/roster_lines.h"
#include "planning/assignment/weekend_best.h"
#include "planning/rotation/rotation.h"
#include "planning/rules/labour_rules.h"
#include "planning/week/nearest_weeks.h"

struct CalcState;
struct EngineFacts;

// What the planner is asked of a week (Questions) and what it answers
// (WeekAnswer): everything the formats write of one week and one variant.

namespace planning {

// Which lines a rotation orders.
enum class RotationLines {
  Exchange,  // the exchange's
  Best,      // the best assignment's (under the weekend rule when it is met)
  Roster,  // a roster of the week's runs chosen with the rules: the best lines go round in no order
  Cover,   // the full cover's
  AgreementCover,  // the fewest runs of a roster that covers the work and keeps the rules
};

// What the rosters of the week say under the labour agreement, when rules
// beyond the work-stretch limit are given.
struct AgreementFindings {
  RotationLines lines = RotationLines::Exchange;  // those the rotation orders
  // The roster of the week's runs, asked when the lines of the exchange or
  // of the best assignment go round in no order: with best the best such
  // roster (the rotation then orders it when it exists), else whether one
  // exists.
  const AgreementRoster* roster = nullptr;
  // With the cover: the agreement's cover (with the rotation, or when the
  // cover's own lines go round in no order), and whether the cover's lines
  // go round within the rules.
  const AgreementCover* cover = nullptr;
  bool coverOrderAsked = false;
  OrderVerdict coverOrder = OrderVerdict::Feasible;
};

// What the planner is asked of every week.
struct Questions {
  bool best = false;        // the best assignment of the days off
  bool explain = false;     // why the split runs (needs best)
  int explainDistance = 3;  // how far the nearest weeks are searched
  bool lines = false;       // the roster lines (of the best assignment with best)
  bool rotation = false;    // the lines ordered into a rotating roster
  bool cover = false;       // the fewest runs that leave no work uncovered
  bool tradeOff = false;    // what each further weekend-off run costs (needs best)
  // What the answers must meet: the caller's rules, which the answer points
  // to as well and which must outlive it.
  const LabourRules* rules = &kDefaultRules;
};

// The planner's answer for one week and one variant: the worked-out state
// with the figures the formats show, and what the questions asked for. A
// week that the variant refuses (over its weekly limit, when both variants
// are compared) has no state and says why in refused. Everything a format
// writes is here: a format computes nothing.
struct WeekAnswer {
  const EngineFacts* engine = nullptr;
  // The rules it was asked to meet: asked.rules itself; the defaults for a
  // week the variant refuses.
  const LabourRules* rules = &kDefaultRules;
  const CalcState* state = nullptr;
  Count splitRuns = 0;    // after the exchanges: the runs whose days off are not together
  Count weekendsOff = 0;  // after the exchanges: the runs with Saturday and Sunday off
  // The split runs in whole per cent of the runs, a half going up; 0 without runs.
  Count splitPercent = 0;
  const BestAssignment* best = nullptr;
  Count bestWeekendsOff = 0;  // the same in the best assignment
  const Explanation* explain = nullptr;
  const std::vector<RosterLine>* lines = nullptr;
  const Rotation* rotation = nullptr;
  std::string_view refused;
  // With a weekend rule: the weekend-off runs it asks of the week's runs,
  // whether the exchange's lines have them, and with best the best
  // assignment that has them (or, not reached, the most there can be).
  Count weekendsNeeded = 0;
  bool exchangeMeetsWeekendRule = false;
  const WeekendBest* weekendBest = nullptr;
  const WeekendTradeOff* tradeOff = nullptr;  // from bestWeekendsOff up to the most
  const Cover* cover = nullptr;               // meets the weekend rule when one is given
  AgreementFindings agreement;

  // The best assignment the answer gives: the one with the weekend-off runs
  // the rule asks when it is given and can be met, else the plain best; null
  // without best. Its weekend-off runs beside it.
  const BestAssignment* bestGiven() const {
    return weekendBest != nullptr && weekendBest->reached ? &weekendBest->best : best;
  }
  Count bestGivenWeekendsOff() const {
    return weekendBest != nullptr && weekendBest->reached ? weekendBest->weekendsOff
                                                          : bestWeekendsOff;
  }
};

}  // namespace planning
