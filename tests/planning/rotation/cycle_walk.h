#pragma once

// The tests' own reading of roster lines and cycles, from the days alone
// and with nothing of the planner's: a line's seven days, the blocks of a
// cycle walked day by day round it, whether one line may follow another,
// whether a line's own days keep the rules, and the rules themselves.

#include <algorithm>
#include <array>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "planning/rules/labour_rules.h"

namespace planning::cycle_walk {

inline constexpr int kNoLimit = 14;

// The oracle's own reading of a line: its seven days, true for a work day.
inline std::array<bool, 7> workDays(int code) {
  std::array<bool, 7> work{};
  work.fill(true);
  for (int c = code; c > 0; c /= 10) work[static_cast<std::size_t>(c % 10 - 1)] = false;
  return work;
}

inline bool weekendOffLine(int code) {
  const auto work = workDays(code);
  return !work[5] && !work[6];
}

// What a walk of a cycle's days finds.
struct Walked {
  int longestWork = 0, shortestWork = 100, longestOff = 0, shortestOff = 100;
  int fewestWeekends = 0;  // in any window of the rule's weeks
};

// Walks the days of the cycle three times round, counting each block that
// both starts and ends within the middle lap (every block is shorter than a
// lap: each line has work days and days off).
inline Walked walk(const std::vector<int>& cycle, int windowWeeks) {
  Walked w;
  std::vector<bool> days;
  for (int lap = 0; lap < 3; ++lap) {
    for (int code : cycle) {
      for (bool work : workDays(code)) days.push_back(work);
    }
  }
  const std::size_t lap = days.size() / 3;
  std::size_t begin = 0;
  for (std::size_t i = 1; i < days.size(); ++i) {
    if (days[i] == days[i - 1]) continue;
    if (begin >= lap && begin < 2 * lap) {
      const int length = static_cast<int>(i - begin);
      if (days[begin]) {
        w.longestWork = std::max(w.longestWork, length);
        w.shortestWork = std::min(w.shortestWork, length);
      } else {
        w.longestOff = std::max(w.longestOff, length);
        w.shortestOff = std::min(w.shortestOff, length);
      }
    }
    begin = i;
  }
  if (windowWeeks > 0) {
    w.fewestWeekends = windowWeeks;
    for (std::size_t start = 0; start < cycle.size(); ++start) {
      int count = 0;
      for (int k = 0; k < windowWeeks; ++k)
        count +=
            weekendOffLine(cycle[(start + static_cast<std::size_t>(k)) % cycle.size()]) ? 1 : 0;
      w.fewestWeekends = std::min(w.fewestWeekends, count);
    }
  }
  return w;
}

struct Rules {
  int minWork = 1, maxWork = 6, minOff = 1, maxOff = kNoLimit;
  int weekends = 0, weeks = 0;
};

inline LabourRules labourRulesOf(const Rules& r) {
  LabourRules rules;
  rules.blocks = {r.minWork, r.maxWork, r.minOff, r.maxOff};
  rules.weekendsOff = {r.weekends, r.weeks};
  return rules;
}

inline std::string textOf(const Rules& r) {
  std::ostringstream os;
  os << "work " << r.minWork << ".." << r.maxWork << ", off " << r.minOff << ".." << r.maxOff;
  if (r.weeks > 0) os << ", weekends " << r.weekends << "/" << r.weeks;
  return os.str();
}

// Which of the rules a walked cycle meets, one by one.
struct Meets {
  bool minWork, maxWork, minOff, maxOff, weekends;
};

inline Meets meets(const Walked& w, const Rules& r) {
  return {w.shortestWork >= r.minWork, w.longestWork <= r.maxWork, w.shortestOff >= r.minOff,
          w.longestOff <= r.maxOff, r.weeks == 0 || w.fewestWeekends >= r.weekends};
}

inline bool all(const Meets& m) {
  return m.minWork && m.maxWork && m.minOff && m.maxOff && m.weekends;
}

// Whether line b may follow line a: the blocks that meet at the week's end,
// walked over the two weeks side by side, are within the rules.
inline bool mayFollow(int a, int b, const Rules& r) {
  std::vector<bool> days;
  for (int code : {a, b}) {
    for (bool work : workDays(code)) days.push_back(work);
  }
  for (std::size_t edge : {std::size_t{6}, std::size_t{7}}) {
    std::size_t from = edge, to = edge;
    while (from > 0 && days[from - 1] == days[edge]) --from;
    while (to + 1 < days.size() && days[to + 1] == days[edge]) ++to;
    const int length = static_cast<int>(to - from + 1);
    const bool fine = days[edge] ? length >= r.minWork && length <= r.maxWork
                                 : length >= r.minOff && length <= r.maxOff;
    if (!fine) return false;
  }
  return true;
}

// Whether the blocks inside a line (between its first and its last) keep
// the block rules: no neighbour changes them.
inline bool ownDaysKeep(int code, const Rules& r) {
  const auto work = workDays(code);
  int first = 0, last = 6;
  while (work[static_cast<std::size_t>(first)] == work[0]) ++first;
  while (work[static_cast<std::size_t>(last)] == work[6]) --last;
  for (int d = first; d <= last;) {
    int e = d;
    while (e + 1 <= last &&
           work[static_cast<std::size_t>(e + 1)] == work[static_cast<std::size_t>(d)])
      ++e;
    const int length = e - d + 1;
    const bool fine = work[static_cast<std::size_t>(d)] ? length >= r.minWork && length <= r.maxWork
                                                        : length >= r.minOff && length <= r.maxOff;
    if (!fine) return false;
    d = e + 1;
  }
  return true;
}

// Whether a cycle keeps every rule, walked.
inline bool keepsRules(const std::vector<int>& cycle, const Rules& r) {
  return !cycle.empty() && all(meets(walk(cycle, r.weeks), r));
}

// Rule sets drawn over every bound, the weekend rule on half of them.
inline Rules drawRules(std::mt19937& rng) {
  Rules r;
  const auto pick = [&rng](std::initializer_list<int> values) {
    return *(values.begin() + static_cast<long>(rng() % values.size()));
  };
  r.minWork = pick({1, 1, 2, 3, 4});
  r.maxWork = pick({3, 4, 5, 6, 6, 7, 8, 13});
  r.minOff = pick({1, 1, 2, 3});
  r.maxOff = pick({2, 3, 4, 5, kNoLimit, kNoLimit});
  if (rng() % 2 == 0) {
    r.weeks = pick({1, 2, 3, 4, 5, 6, 8, 12});
    r.weekends = 1 + static_cast<int>(rng() % static_cast<unsigned>(std::min(r.weeks, 3)));
  }
  return r;
}

}  // namespace planning::cycle_walk
