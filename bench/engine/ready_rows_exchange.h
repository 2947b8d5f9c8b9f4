#pragma once

#include "core/calc_state.h"

namespace engine_bench {

// The exchange sweeps with the same trades in the same order as
// engine_steps::exchangePatterns, but a sweep visits only the rows whose A and
// B both hold runs: a bitset of those rows is kept up to date whenever a trade
// empties a code or fills an empty one, and the sweep jumps from one set bit to
// the next. Gives back the number of sweeps. Benchmarked against the engine's
// sweep loop to measure what skipping the idle rows would gain.
int exchangeReadyRows(CalcState& state);

}  // namespace engine_bench
