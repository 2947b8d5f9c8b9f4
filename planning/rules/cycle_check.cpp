#include "planning/rules/cycle_check.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "planning/rules/weekend_window.h"

namespace planning {

namespace {

constexpr int kDaysInWeek = 7;

// The days of the cycle, 1 for a work day.
std::vector<std::uint8_t> daysOf(std::span<const int> codes) {
  std::vector<std::uint8_t> work(codes.size() * kDaysInWeek, 1);
  for (std::size_t line = 0; line < codes.size(); ++line) {
    for (int c = codes[line]; c > 0; c /= 10)
      work[line * kDaysInWeek + static_cast<std::size_t>(c % 10 - 1)] = 0;
  }
  return work;
}

}  // namespace

CycleFigures walkCycle(std::span<const int> codes, int windowWeeks) {
  CycleFigures f;
  if (codes.empty()) return f;
  const std::vector<std::uint8_t> work = daysOf(codes);
  const std::size_t days = work.size();
  // Start the walk on a day that begins a block: a day unlike the one before.
  std::size_t start = 0;
  while (start < days && work[start] == work[(start + days - 1) % days]) ++start;
  if (start == days) {
    // One block round the whole cycle: no line is all work or all off, so
    // this cannot be; the walk says so by a block as long as the cycle.
    (work[0] ? f.longestWork : f.longestOff) = static_cast<int>(days);
    (work[0] ? f.shortestWork : f.shortestOff) = static_cast<int>(days);
  } else {
    int run = 0;
    for (std::size_t i = 0; i < days; ++i) {
      const std::size_t day = (start + i) % days;
      run += 1;
      if (work[(day + 1) % days] == work[day]) continue;
      int& longest = work[day] ? f.longestWork : f.longestOff;
      int& shortest = work[day] ? f.shortestWork : f.shortestOff;
      longest = std::max(longest, run);
      shortest = shortest == 0 ? run : std::min(shortest, run);
      run = 0;
    }
  }
  if (windowWeeks > 0) f.fewestWeekendsOff = fewestWeekendsInWindow(codes, windowWeeks);
  return f;
}

CycleShortfall shortfallOf(const CycleFigures& f, const LabourRules& rules) {
  const BlockRules& b = rules.blocks;
  CycleShortfall s;
  s.workDaysOver = std::max(0, f.longestWork - b.maxWorkDays);
  s.workDaysUnder = std::max(0, b.minWorkDays - f.shortestWork);
  s.daysOffOver = std::max(0, f.longestOff - b.maxDaysOff);
  s.daysOffUnder = std::max(0, b.minDaysOff - f.shortestOff);
  if (rules.weekendsOff.given()) {
    s.weekendsShort = std::max(0, rules.weekendsOff.weekends - f.fewestWeekendsOff);
  }
  return s;
}

bool meetsRules(const CycleFigures& f, const LabourRules& rules) {
  return shortfallOf(f, rules) == CycleShortfall{};
}

}  // namespace planning
