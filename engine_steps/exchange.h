#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/calc_state.h"
#include "core/count.h"

// The exchange sweeps: the rows of the exchange table applied to the pattern
// counts, sweep after sweep in table order, until a sweep trades nothing.
namespace engine_steps {

// One trade of the exchange sweeps, for tests and tracing.
struct Trade {
  int sweep;  // 1-based
  int row;    // 1-based row of the exchange table
  Count moved;
};

// The exchange rows of a state read once, for the sweeps of many weeks. Each
// code that a row names gets a slot (0 .. codeCount - 1) in a short array of
// counts, in ascending order of the codes. The rows of a table stand in
// ascending order of their A, and of their B among those of the same A, no
// two with the same A and B (the built-in tables of both engines are so; a
// table that is not is a Fault): so a row is known by the slots of its A
// and B, and the sweep's table order is the order of those two slots. For
// each slot the plan holds, a bit per slot, the B of the rows in which it is
// A, and for each pair of slots that is the A and B of a row, that row.
struct ExchangePlan {
  // The most codes a table may name: a set of slots is one word.
  static constexpr std::size_t kMaxSlots = 64;
  using SlotSet = std::uint64_t;
  // A row as the sweep reads it: the slots of C and D, and its place in the table.
  struct Row {
    std::uint8_t c = 0;
    std::uint8_t d = 0;
    std::uint16_t index = 0;  // 0-based
  };
  int rowCount = 0;
  int codeCount = 0;
  std::array<std::array<std::uint8_t, 4>, kMaxExchangeRows> rows;  // slots of A, B, C, D
  std::array<std::uint16_t, kMaxSlots> codes;                      // the code of each slot
  SlotSet asA = 0;                               // the slots that are some row's A
  std::array<SlotSet, kMaxSlots> partnersOf;     // the B slots of the rows with this A
  std::array<Row, kMaxSlots * kMaxSlots> rowOf;  // by A slot * kMaxSlots + B slot
};

// Reads rows 1 .. the last row of state.exchangeTable. A code outside the
// range of patternCount, more codes than kMaxSlots, or rows out of order
// are a Fault.
void planExchange(const CalcState& state, ExchangePlan& plan);

// The sweeps on patternCount with a plan of the same state's table. Gives back
// the number of sweeps, the last one without a trade; when trace is given,
// every trade is appended to it.
//
// The result is the plain sweep loop's, trade for trade, with two shortcuts
// that leave it unchanged. A sweep visits only the rows whose A and B both
// hold runs: the slots that hold runs are one word of bits, brought up to
// date after each trade, and the sweep goes through the A slots that hold
// runs in ascending order and, for each, through the B slots of its rows
// that hold runs, each time the first one after the last visited, as the
// counts are then. And when the last P sweeps traded as the P
// before them, the period is replayed from its start to find how many more
// repetitions must trade the same (no trade's smaller side changes, no row
// that does not trade comes to trade); those repetitions are applied at once
// and counted as the sweeps they stand for. With a trace every sweep is run.
int exchangePatterns(CalcState& state, const ExchangePlan& plan,
                     std::vector<Trade>* trace = nullptr);

}  // namespace engine_steps
