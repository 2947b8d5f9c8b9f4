#include "engine_steps/steps.h"

#include <algorithm>
#include <cstdint>

#include "shell/fault.h"

namespace engine_steps {

void sizeRuns(CalcState& s, Count workDaysPerRun, Count offDaysPerRun,
              const std::array<int, 7>& extrasOrder) {
  // Capping: runCount stays as computed at the top of a sweep while workTotal
  // falls within it; only the next sweep recomputes it.
  bool changed = true;
  while (changed) {
    s.runCount = s.workTotal / workDaysPerRun;
    changed = false;
    for (int d = 1; d <= 7; ++d) {
      if (s.workRuns[d] > s.runCount) {
        s.extrasByDay[d] = (s.workRuns[d] - s.runCount) + s.extrasByDay[d];
        s.workTotal = (s.runCount - s.workRuns[d]) + s.workTotal;
        s.workRuns[d] = s.runCount;
        changed = true;
      }
    }
  }

  // The remainder goes to extras, one unit from each day with work, in order.
  Count remainder = s.workTotal % workDaysPerRun;
  for (int i = 0; i < 7 && remainder > 0; ++i) {
    const int d = extrasOrder[i];
    if (s.workRuns[d] >= 1) {
      s.extrasByDay[d] += 1;
      s.workRuns[d] -= 1;
      remainder -= 1;
    }
  }

  s.totalExtras = s.weeklyRuns - s.runCount * workDaysPerRun;
  for (int d = 1; d <= 7; ++d) s.offByDay[d] = s.runCount - s.workRuns[d];
  s.sizeDaysOff(static_cast<long>(s.runCount) * offDaysPerRun);
}

void layOutDaysOff(CalcState& s, int offDaysPerRun) {
  const long n = s.runCount;
  Count* slots = s.daysOff.range(1, n * offDaysPerRun) - 1;  // slots[1 .. n * offDaysPerRun]
  long slot = 0;
  for (int d = 1; d <= 7; ++d) {
    const Count times = s.offByDay[d];
    if (times < 0 || slot + times > n * offDaysPerRun) throw Fault("days off exceed the slots");
    std::fill(slots + slot + 1, slots + slot + 1 + times, d);
    slot += times;
  }
  Count* count = s.patternCount.data();
  const long codes = static_cast<long>(s.patternCount.size());
  for (long i = 1; i <= n; ++i) {
    long code = 0;
    for (int k = 0; k < offDaysPerRun; ++k) code = code * 10 + slots[k * n + i];
    if (code >= codes) throw Fault("pattern code outside the pattern counts");
    count[code] += 1;
  }
}

int exchangePatterns(CalcState& s, std::vector<Trade>* trace) {
  // Every code is checked against patternCount's range once; the sweeps then
  // work on the validated codes without further checks.
  std::array<std::array<std::uint16_t, 4>, kMaxExchangeRows> rows;
  const int rowCount = static_cast<int>(s.exchangeTable.size()) - 1;
  const auto* table = s.exchangeTable.range(1, rowCount);
  const Count codes = static_cast<Count>(s.patternCount.size());
  for (int r = 0; r < rowCount; ++r) {
    const Count* rule = table[r].range(1, 4);
    for (int c = 0; c < 4; ++c) {
      if (rule[c] < 0 || rule[c] >= codes) throw Fault("exchange code outside the pattern counts");
      rows[r][c] = static_cast<std::uint16_t>(rule[c]);
    }
  }
  Count* count = s.patternCount.data();

  int sweeps = 0;
  bool changed = true;
  while (changed) {
    ++sweeps;
    changed = false;
    for (int r = 0; r < rowCount; ++r) {
      const auto& row = rows[r];
      const Count a = count[row[0]];
      const Count b = count[row[1]];
      if (a < 1 || b < 1) continue;
      const Count c = count[row[2]];
      const Count d = count[row[3]];
      const Count m = b < a ? b : a;
      count[row[0]] = a - m;
      count[row[1]] = b - m;
      count[row[2]] = c + m;
      count[row[3]] = d + m;
      changed = true;
      if (trace) trace->push_back({sweeps, r + 1, m});
    }
  }
  return sweeps;
}

}  // namespace engine_steps
