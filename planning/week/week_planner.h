#pragma once

#include <string>
#include <vector>

#include "core/engine_facts.h"
#include "core/week.h"
#include "planning/week/nearest_weeks.h"
#include "planning/week/week_answer.h"
#include "planning/week/week_calculator.h"

// Answers the questions of week after week with one variant's engine. What
// an answer points to stays valid until the next week.
//
//   WeekPlanner planner(engine5::facts());
//   const WeekAnswer& a = planner.answer(week, {.best = true});

namespace planning {

class WeekPlanner {
 public:
  explicit WeekPlanner(const EngineFacts& engine);

  // Works out the week and what is asked. A week over the engine's limit is
  // a BadWeek.
  const WeekAnswer& answer(const Week& week, const Questions& asked);

  // The same, with a week over the limit refused in the answer.
  const WeekAnswer& answerOrRefuse(const Week& week, const Questions& asked);

  // The state of the last week; before the first, cleared with the tables
  // (and so the day names) loaded.
  const CalcState& state() const { return calculator_.state(); }
  const EngineFacts& engine() const { return calculator_.engine(); }

 private:
  // The pattern counts the lines come from: the full cover's when it is
  // asked (none when no cover exists), the best assignment's when there is
  // one (under the weekend rule when it is given and can be met), else the
  // exchange's.
  PatternCounts lineCounts() const;
  // The answers under the labour rules and the cover, as asked.
  void answerRules(const Week& week, const Questions& asked);
  // The rotation, and under rules beyond the work-stretch limit the rosters
  // of the agreement: the lines ordered, and when they go round in no order
  // a roster chosen with the rules.
  void answerRotation(const Week& week, const Questions& asked);
  // With the cover and a weekend rule but no rotation: whether the cover's
  // lines go round within the rules, and if not the agreement's cover.
  void answerCoverOrder(const Week& week, const Questions& asked);

  WeekCalculator calculator_;
  NearestWeeks nearest_;
  WeekAnswer answer_;
  BestAssignment best_;
  Explanation explanation_;
  std::vector<RosterLine> lines_;
  std::vector<Count> lineCount_;
  Rotation rotation_;
  WeekendBest weekendBest_;
  WeekendTradeOff tradeOff_;
  Cover cover_;
  AgreementRoster roster_;
  AgreementCover agreementCover_;
  std::string refused_;
};

}  // namespace planning
