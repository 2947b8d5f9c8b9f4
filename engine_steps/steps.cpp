#include "engine_steps/steps.h"

#include <algorithm>
#include <cstdint>

#include "core/fault.h"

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
  const long slotCount = n * offDaysPerRun;
  Count* slots = s.daysOff.range(1, slotCount) - 1;  // slots[1 .. slotCount]

  // blockEnd[d]: the last slot that holds day d.
  std::array<long, 8> blockEnd{};
  long slot = 0;
  for (int d = 1; d <= 7; ++d) {
    const Count times = s.offByDay[d];
    if (times < 0 || slot + times > slotCount) throw Fault("days off exceed the slots");
    std::fill(slots + slot + 1, slots + slot + 1 + times, d);
    slot += times;
    blockEnd[d] = slot;
  }
  if (slot != slotCount) throw Fault("days off do not fill the slots");

  // Run i takes the slots i, n + i, 2n + i, ... Neighbouring runs whose slots
  // all lie in the same day blocks have the same code, so the runs are
  // counted a stretch at a time: from run i to the first run whose slot in
  // some row leaves its day block.
  Count* count = s.patternCount.data();
  const long codes = static_cast<long>(s.patternCount.size());
  for (long i = 1; i <= n;) {
    long code = 0;
    long stretch = n - i + 1;
    for (int k = 0; k < offDaysPerRun; ++k) {
      const Count day = slots[k * n + i];
      code = code * 10 + day;
      stretch = std::min(stretch, blockEnd[day] - (k * n + i) + 1);
    }
    if (code >= codes) throw Fault("pattern code outside the pattern counts");
    count[code] += static_cast<Count>(stretch);
    i += stretch;
  }
}

int exchangePatterns(CalcState& s, std::vector<Trade>* trace) {
  // Every code is checked against patternCount's range once, before the
  // sweeps; the sweeps then read the checked codes without further checks.
  const int rowCount = static_cast<int>(s.exchangeTable.size()) - 1;
  const auto* table = s.exchangeTable.range(1, rowCount);
  auto rule = [table](int r) { return table[r].data() + 1; };  // A, B, C, D of row r + 1
  // Neighbouring rows with the same A form a group. A row whose trade cannot
  // raise the count of A (its B, C and D differ from A) lets the group go on;
  // so when A has no runs at some row, neither that row nor any later row of
  // its group can trade, and the rest of the group is passed over.
  std::array<std::uint16_t, kMaxExchangeRows> groupEnd;
  std::array<std::uint32_t, 4> top{};  // the largest code per column, negative ones huge
  std::uint16_t end = static_cast<std::uint16_t>(rowCount);
  for (int r = rowCount - 1; r >= 0; --r) {
    const Count* row = rule(r);
    for (int c = 0; c < 4; ++c) top[c] = std::max(top[c], static_cast<std::uint32_t>(row[c]));
    const bool groupGoesOn = r + 1 < rowCount && rule(r + 1)[0] == row[0] && row[1] != row[0] &&
                             row[2] != row[0] && row[3] != row[0];
    end = groupGoesOn ? end : static_cast<std::uint16_t>(r + 1);
    groupEnd[r] = end;
  }
  if (*std::max_element(top.begin(), top.end()) >= s.patternCount.size()) {
    throw Fault("exchange code outside the pattern counts");
  }
  Count* count = s.patternCount.data();

  int sweeps = 0;
  bool changed = true;
  while (changed) {
    ++sweeps;
    changed = false;
    for (int r = 0; r < rowCount;) {
      const Count* row = rule(r);
      const Count a = count[row[0]];
      if (a < 1) {
        r = groupEnd[r];
        continue;
      }
      ++r;
      const Count b = count[row[1]];
      if (b < 1) continue;
      const Count c = count[row[2]];
      const Count d = count[row[3]];
      const Count m = b < a ? b : a;
      count[row[0]] = a - m;
      count[row[1]] = b - m;
      count[row[2]] = c + m;
      count[row[3]] = d + m;
      changed = true;
      if (trace) trace->push_back({sweeps, r, m});
    }
  }
  return sweeps;
}

}  // namespace engine_steps
