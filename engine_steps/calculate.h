#pragma once

#include "core/calc_state.h"
#include "core/engine_facts.h"
#include "engine_steps/exchange.h"

// The calculation both engines run, each with its own facts: the runs and
// extras, the days off, the exchanges and the split totals.
//
//   engine_steps::calculate(state, engine4::facts());
namespace engine_steps {

// Works out the runs, extras, days off, patterns after the exchanges and the
// split totals of the week in state (typed counts, weeklyRuns = workTotal,
// the built-in tables of the engine loaded, everything else 0).
void calculate(CalcState& state, const EngineFacts& engine);

// The same calculation for many weeks in a row, with the exchange rows planned
// once (planExchange on a state with the built-in tables): every field but the
// daysOff slots, which are neither sized nor written.
void calculateCounts(CalcState& state, const EngineFacts& engine, const ExchangePlan& plan);

// The split totals and their percentages from the pattern counts: the first
// class holds the split runs outside the second class, or every split run
// when the engine's facts say so; the second class its own codes.
void classifySplits(CalcState& state, const EngineFacts& engine);

// Every split run of a week whose split totals are worked out: the first
// class alone when it holds the second, both classes otherwise.
inline Count splitRuns(const CalcState& state, const EngineFacts& engine) {
  return engine.firstSplitHoldsSecond ? state.splitCount1 : state.splitCount1 + state.splitCount2;
}

}  // namespace engine_steps
