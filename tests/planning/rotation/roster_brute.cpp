/*
 * Answers roster questions by exhaustion. rosterOfRuns and cover turn daily counts into how many
 * lines may be off each day, eachMultiset hands every fitting choice of patterns to a callback,
 * and someOrderKeeps tries the orders of that choice through extend. The callback ranks a choice
 * first and skips the costly order search unless it beats the best so far.
 */
#include "planning/rotation/roster_brute.h"

#include <functional>

#include "core/pattern_codes.h"

namespace planning::roster_brute {
namespace {

using cycle_walk::Rules;

// Places the lines left after `path` in every order, each next line one
// that may follow the last (the same lines taken once per value), and walks
// every cycle that closes.
bool extend(std::vector<int>& path, std::vector<int>& left, const Rules& r) {
  // The last line must also run into the first; the full walk then adds the weekend windows, which
  // pairs of neighbours cannot show.
  if (left.empty())
    return cycle_walk::mayFollow(path.back(), path.front(), r) && cycle_walk::keepsRules(path, r);
  for (std::size_t i = 0; i < left.size(); ++i) {
    // left is sorted, so equal lines are adjacent: of 567, 567 only the first is tried here.
    if (i > 0 && left[i] == left[i - 1]) continue;
    const int code = left[i];
    if (!cycle_walk::mayFollow(path.back(), code, r)) continue;
    left.erase(left.begin() + static_cast<long>(i));
    path.push_back(code);
    const bool found = extend(path, left, r);
    path.pop_back();
    // Going back to its old index keeps left sorted, which the check for equal lines relies on.
    left.insert(left.begin() + static_cast<long>(i), code);
    if (found) return true;
  }
  return false;
}

Rank rankOf(int offDays, const std::vector<int>& lines) {
  Rank k;
  k.runs = static_cast<long>(lines.size());
  for (int code : lines) {
    const pattern_codes::Split s = pattern_codes::splitOf(code, offDays);
    k.split += s != pattern_codes::Split::None ? 1 : 0;
    k.second += s == pattern_codes::Split::Second ? 1 : 0;
  }
  return k;
}

// Every multiset of the patterns (those whose own days keep the rules) of
// `runs` lines with at most cap[d] of them off on day d, exactly cap[d]
// when `exact`.
void eachMultiset(int offDays, const std::array<long, 7>& cap, bool exact, long runs,
                  const Rules& r, const std::function<void(const std::vector<int>&)>& visit) {
  std::vector<int> codes;
  for (int code : pattern_codes::all(offDays)) {
    if (cycle_walk::ownDaysKeep(code, r)) codes.push_back(code);
  }
  std::vector<int> lines;
  std::array<long, 7> left = cap;
  // Takes no copy of codes[i] first, then one more while a run is free and its days off have room,
  // going on to the later codes each time. No code is returned to, so each multiset is visited
  // once.
  std::function<void(std::size_t)> pick = [&](std::size_t i) {
    if (static_cast<long>(lines.size()) == runs) {
      // With offDays 3 and 7 days off in all, 2 runs use 6 and one stays in left, so an exact call
      // visits nothing.
      if (!exact || std::all_of(left.begin(), left.end(), [](long x) { return x == 0; }))
        visit(lines);
      return;
    }
    if (i == codes.size()) return;
    pick(i + 1);
    const auto work = cycle_walk::workDays(codes[i]);
    int taken = 0;
    for (;;) {
      bool fits = static_cast<long>(lines.size()) < runs;
      for (std::size_t d = 0; d < 7 && fits; ++d) fits = work[d] || left[d] > 0;
      if (!fits) break;
      for (std::size_t d = 0; d < 7; ++d) left[d] -= work[d] ? 0 : 1;
      lines.push_back(codes[i]);
      ++taken;
      pick(i + 1);
    }
    for (; taken > 0; --taken) {
      lines.pop_back();
      for (std::size_t d = 0; d < 7; ++d) left[d] += work[d] ? 0 : 1;
    }
  };
  pick(0);
}

}  // namespace

bool someOrderKeeps(std::vector<int> lines, const Rules& rules) {
  if (lines.empty()) return true;
  std::sort(lines.begin(), lines.end());
  // A cycle is the same from any starting line, so one line is fixed and only the others are
  // permuted.
  std::vector<int> path{lines.front()};
  lines.erase(lines.begin());
  return extend(path, lines, rules);
}

std::optional<Rank> rosterOfRuns(int offDays, const std::array<Count, 7>& off, const Rules& rules) {
  std::array<long, 7> cap{};
  long total = 0;
  for (std::size_t d = 0; d < 7; ++d) {
    cap[d] = off[d];
    total += off[d];
  }
  std::optional<Rank> best;
  eachMultiset(offDays, cap, true, total / offDays, rules, [&](const std::vector<int>& lines) {
    const Rank k = rankOf(offDays, lines);
    if (best && !(k < *best)) return;
    if (someOrderKeeps(lines, rules)) best = k;
  });
  return best;
}

std::optional<Rank> cover(int offDays, const Week& need, const Rules& rules, int fewest, int most) {
  for (int runs = std::max(1, fewest); runs <= most; ++runs) {
    std::array<long, 7> cap{};
    bool possible = true;
    for (std::size_t d = 0; d < 7; ++d) {
      // 8 runs with a need of 5 leave 3 lines that may be off; a negative cap rules this count
      // out.
      cap[d] = runs - need[d];
      possible = possible && cap[d] >= 0;
    }
    if (!possible) continue;
    std::optional<Rank> best;
    eachMultiset(offDays, cap, false, runs, rules, [&](const std::vector<int>& lines) {
      const Rank k = rankOf(offDays, lines);
      if (best && !(k < *best)) return;
      if (someOrderKeeps(lines, rules)) best = k;
    });
    // Rank compares runs first, so the first count with a roster beats any larger one.
    if (best) return best;
  }
  return std::nullopt;
}

}  // namespace planning::roster_brute
