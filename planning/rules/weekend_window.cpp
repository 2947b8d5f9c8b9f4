#include "planning/rules/weekend_window.h"

#include <algorithm>
#include <vector>

namespace planning {

namespace {

constexpr int kSaturday = 6;
constexpr int kSunday = 7;

bool dayOff(int code, int day) {
  for (int c = code; c > 0; c /= 10) {
    if (c % 10 == day) return true;
  }
  return false;
}

}  // namespace

Count weekendRunsNeeded(const WeekendRule& rule, Count runCount) {
  if (!rule.given()) return 0;
  const long product = static_cast<long>(rule.weekends) * runCount;
  return static_cast<Count>((product + rule.weeks - 1) / rule.weeks);
}

bool windowsHold(std::span<const long> at, long lines, const WeekendRule& rule) {
  if (!rule.given()) return true;
  const long w = static_cast<long>(at.size());
  if (w == 0) return false;
  // The window from just after a weekend-off line is the tightest: every
  // window holds rule.weekends of them exactly when the one that many
  // weekend-off lines on stands within rule.weeks places.
  for (long i = 0; i < w; ++i) {
    const long j = i + rule.weekends;
    const long reached = at[static_cast<std::size_t>(j % w)] + (j / w) * lines;
    if (reached - at[static_cast<std::size_t>(i)] > rule.weeks) return false;
  }
  return true;
}

int fewestWeekendsInWindow(std::span<const int> codes, int weeks) {
  const std::size_t n = codes.size();
  std::vector<int> weekend(n);
  for (std::size_t i = 0; i < n; ++i) {
    weekend[i] = dayOff(codes[i], kSaturday) && dayOff(codes[i], kSunday) ? 1 : 0;
  }
  int fewest = weeks;
  for (std::size_t start = 0; start < n; ++start) {
    int count = 0;
    for (int k = 0; k < weeks; ++k) count += weekend[(start + static_cast<std::size_t>(k)) % n];
    fewest = std::min(fewest, count);
  }
  return fewest;
}

}  // namespace planning
