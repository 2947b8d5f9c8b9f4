#include "engine_steps/steps.h"

#include <algorithm>
#include <cstdint>

#include "core/fault.h"

namespace engine_steps {
namespace {

// blockEnd[d]: the last slot that holds day d when the off days fill the
// slots 1 .. slotCount in day order (blockEnd[0] = 0).
std::array<long, 8> blockEnds(const CalcState& s, long slotCount) {
  std::array<long, 8> blockEnd{};
  const Count* off = s.offByDay.range(1, 7) - 1;
  long slot = 0;
  for (int d = 1; d <= 7; ++d) {
    const Count times = off[d];
    if (times < 0 || slot + times > slotCount) throw Fault("days off exceed the slots");
    slot += times;
    blockEnd[d] = slot;
  }
  if (slot != slotCount) throw Fault("days off do not fill the slots");
  return blockEnd;
}

// Run i takes the slots i, n + i, 2n + i, ... Neighbouring runs whose slots all
// lie in the same day blocks have the same code, so the runs are counted a
// stretch at a time: from run i to the first run whose slot in some row
// leaves its day block. The day of a slot is 1 + the number of days whose
// block ends before it, counted without a branch (blockEnd[7] is the last
// slot, so the day is at most 7).
void countFromBlocks(CalcState& s, int offDaysPerRun, const std::array<long, 8>& blockEnd) {
  const long n = s.runCount;
  Count* count = s.patternCount.data();
  const long codes = static_cast<long>(s.patternCount.size());
  if (offDaysPerRun < 1 || offDaysPerRun > 3) throw Fault("no layout for these days off");
  for (long i = 1; i <= n;) {
    long code = 0;
    long stretch = n - i + 1;
    for (int k = 0; k < offDaysPerRun; ++k) {
      const long slot = k * n + i;
      int d = 1;
      for (std::size_t j = 1; j < 7; ++j) d += blockEnd[j] < slot;
      code = code * 10 + d;
      stretch = std::min(stretch, blockEnd[static_cast<std::size_t>(d)] - slot + 1);
    }
    if (code >= codes) throw Fault("pattern code outside the pattern counts");
    count[code] += static_cast<Count>(stretch);
    i += stretch;
  }
}

}  // namespace

void sizeRunCounts(CalcState& s, Count workDaysPerRun, const std::array<int, 7>& extrasOrder) {
  // Days 1..7 of the day arrays, read and written in place.
  Count* work = s.workRuns.range(1, 7) - 1;
  Count* extras = s.extrasByDay.range(1, 7) - 1;
  Count* off = s.offByDay.range(1, 7) - 1;

  // Capping: runCount stays as computed at the top of a sweep while workTotal
  // falls within it; only the next sweep recomputes it.
  bool changed = true;
  while (changed) {
    s.runCount = s.workTotal / workDaysPerRun;
    changed = false;
    for (int d = 1; d <= 7; ++d) {
      if (work[d] > s.runCount) {
        extras[d] = (work[d] - s.runCount) + extras[d];
        s.workTotal = (s.runCount - work[d]) + s.workTotal;
        work[d] = s.runCount;
        changed = true;
      }
    }
  }

  // The remainder goes to extras, one unit from each day with work, in order.
  Count remainder = s.workTotal % workDaysPerRun;
  for (int i = 0; i < 7 && remainder > 0; ++i) {
    const int d = extrasOrder[i];
    if (d < 1 || d > 7) throw Fault("a day outside Mo..Su in the extras order");
    if (work[d] >= 1) {
      extras[d] += 1;
      work[d] -= 1;
      remainder -= 1;
    }
  }

  s.totalExtras = s.weeklyRuns - s.runCount * workDaysPerRun;
  for (int d = 1; d <= 7; ++d) off[d] = s.runCount - work[d];
}

void sizeRuns(CalcState& s, Count workDaysPerRun, Count offDaysPerRun,
              const std::array<int, 7>& extrasOrder) {
  sizeRunCounts(s, workDaysPerRun, extrasOrder);
  s.sizeDaysOff(static_cast<long>(s.runCount) * offDaysPerRun);
}

void layOutDaysOff(CalcState& s, int offDaysPerRun) {
  const long slotCount = static_cast<long>(s.runCount) * offDaysPerRun;
  Count* slots = s.daysOff.range(1, slotCount) - 1;  // slots[1 .. slotCount]
  const std::array<long, 8> blockEnd = blockEnds(s, slotCount);
  for (int d = 1; d <= 7; ++d) std::fill(slots + blockEnd[d - 1] + 1, slots + blockEnd[d] + 1, d);
  countFromBlocks(s, offDaysPerRun, blockEnd);
}

void countPatterns(CalcState& s, int offDaysPerRun) {
  countFromBlocks(s, offDaysPerRun, blockEnds(s, static_cast<long>(s.runCount) * offDaysPerRun));
}

int exchangePatterns(CalcState& s, std::vector<Trade>* trace) {
  ExchangePlan plan;
  planExchange(s, plan);
  return exchangePatterns(s, plan, trace);
}

}  // namespace engine_steps
