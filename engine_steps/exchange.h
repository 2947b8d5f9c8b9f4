#pragma once

#include <array>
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

// The exchange rows of a state read once, for the sweeps of many weeks: each
// code that a row names gets a slot (0 .. codeCount - 1) in a short array of
// counts, and each slot the set of rows in which it is A and the set in which
// it is B, a bit per row.
struct ExchangePlan {
  static constexpr std::size_t kMaxCodes = kMaxPatternCode + 1;
  static constexpr std::size_t kWords = (kMaxExchangeRows + 63) / 64;
  using RowSet = std::array<std::uint64_t, kWords>;
  int rowCount = 0;
  int codeCount = 0;
  std::array<std::array<std::uint16_t, 4>, kMaxExchangeRows> rows;  // slots of A, B, C, D
  std::array<std::uint16_t, kMaxCodes> codes;                       // the code of each slot
  std::array<RowSet, kMaxCodes> rowsWithA;
  std::array<RowSet, kMaxCodes> rowsWithB;
};

// Reads rows 1 .. the last row of state.exchangeTable. A code outside the
// range of patternCount is a Fault.
void planExchange(const CalcState& state, ExchangePlan& plan);

// The sweeps on patternCount with a plan of the same state's table. Gives back
// the number of sweeps, the last one without a trade; when trace is given,
// every trade is appended to it.
//
// The result is the plain sweep loop's, trade for trade, with two shortcuts
// that leave it unchanged. A sweep visits only the rows whose A and B both
// hold runs: the rows whose A holds runs and those whose B does are kept as
// two sets of bits, brought up to date by a few word operations whenever a
// count becomes zero or leaves zero (each row has one A and one B), and the
// sweep goes from one row of both sets to the next. And when the last P sweeps traded as the P
// before them, the period is replayed from its start to find how many more
// repetitions must trade the same (no trade's smaller side changes, no row
// that does not trade comes to trade); those repetitions are applied at once
// and counted as the sweeps they stand for. With a trace every sweep is run.
int exchangePatterns(CalcState& state, const ExchangePlan& plan,
                     std::vector<Trade>* trace = nullptr);

}  // namespace engine_steps
