#pragma once

#include <memory>
#include <vector>

#include "core/calc_state.h"
#include "core/engine_facts.h"
#include "core/week.h"
#include "engine_steps/exchange.h"

// Works out weeks one after another with the engine of a variant, to the
// same figures as a pass of the interactive program: the state cleared, the
// built-in tables loaded, the seven counts typed in, then calculate. The
// tables are read from the built-in text and the exchange rows planned once;
// for each week only the fields the engine reads or writes are set again
// (the counts as typed, everything it calculates back to 0), which gives the
// state a fresh pass would have at a small part of the cost. The one
// difference: the daysOff slots, which no answer of the planner reads, are
// neither sized nor filled; the pattern counts are counted from where each
// day's block of slots would end.
//
//   WeekCalculator four(engine4::facts());
//   const CalcState& s = four.calculate({6, 6, 6, 6, 6, 6, 6});

namespace planning {

class WeekCalculator {
 public:
  explicit WeekCalculator(const EngineFacts& engine);

  // Works out the week. A weekly total over the engine's limit is a BadWeek;
  // a fault of the engine travels as Fault.
  const CalcState& calculate(const Week& week);

  // The state of the last week; before the first, cleared with the tables
  // (and so the day names) loaded.
  const CalcState& state() const { return *state_; }
  const EngineFacts& engine() const { return engine_; }

 private:
  const EngineFacts& engine_;
  std::unique_ptr<CalcState> state_;
  std::unique_ptr<engine_steps::ExchangePlan> plan_;
  std::vector<int> codes_;  // every code the layout or the exchange can write
};

}  // namespace planning
