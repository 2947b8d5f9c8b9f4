#pragma once

#include <vector>

#include "core/calc_state.h"
#include "engine_steps/exchange.h"

// The exchange sweeps written out plainly, row by row and sweep by sweep, as
// the exchange rules give them: the oracle the engine's sweeps are held to.
inline int plainExchange(CalcState& s, std::vector<engine_steps::Trade>* trace = nullptr) {
  const int rows = static_cast<int>(s.exchangeTable.size()) - 1;
  const auto* table = s.exchangeTable.range(1, rows) - 1;  // table[1 .. rows]
  for (int r = 1; r <= rows; ++r) {
    for (int k = 1; k <= 4; ++k) s.patternCount[table[r][k]];  // a Fault outside the counts
  }
  Count* count = s.patternCount.data();
  int sweeps = 0;
  bool changed = true;
  while (changed) {
    ++sweeps;
    changed = false;
    for (int r = 1; r <= rows; ++r) {
      const Count* rule = table[r].data();  // rule[1 .. 4]: A, B, C, D
      const Count a = count[rule[1]];
      const Count b = count[rule[2]];
      const Count c = count[rule[3]];
      const Count d = count[rule[4]];
      if (a < 1 || b < 1) continue;
      const Count m = b < a ? b : a;
      count[rule[1]] = a - m;
      count[rule[2]] = b - m;
      count[rule[3]] = c + m;
      count[rule[4]] = d + m;
      changed = true;
      if (trace) trace->push_back({sweeps, r, m});
    }
  }
  return sweeps;
}
