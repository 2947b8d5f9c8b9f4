/*
 * Judges blocks of days against the bounds of the rules, at three levels: a single block, the
 * junction of two lines, and the inner blocks of one line. The junction test reduces to the block
 * test, and one table of inner checks serves both the yes-or-no answer and the list of faults.
 * That list first turns each code into its shape, then looks for inner faults and for a partner on
 * either side.
 */
#include "planning/rules/block_checks.h"

#include <array>

namespace planning {

namespace {

bool within(int days, int least, int most) {
  return days >= least && days <= most;
}

// The faults of a line's inner blocks, each with its test.
struct InnerCheck {
  LineFault fault;
  bool (*breaks)(const LineShape& shape, const BlockRules& rules);
};

// Kept in the order of LineFault, since faultyLinesOf reports inner faults in table order.
constexpr std::array<InnerCheck, 4> kInnerChecks{{
    {LineFault::InnerWorkTooLong,
     [](const LineShape& s, const BlockRules& r) { return s.longestInnerWork > r.maxWorkDays; }},
    {LineFault::InnerWorkTooShort,
     [](const LineShape& s, const BlockRules& r) {
       // A longest of 0 means the line has no inner work block; without this guard its shortest,
       // also 0, would count as under the minimum.
       return s.longestInnerWork > 0 && s.shortestInnerWork < r.minWorkDays;
     }},
    {LineFault::InnerOffTooLong,
     [](const LineShape& s, const BlockRules& r) { return s.longestInnerOff > r.maxDaysOff; }},
    {LineFault::InnerOffTooShort,
     [](const LineShape& s, const BlockRules& r) {
       return s.longestInnerOff > 0 && s.shortestInnerOff < r.minDaysOff;
     }},
}};

}  // namespace

bool blockMeetsRules(const DayBlock& block, const BlockRules& rules) {
  return block.work ? within(block.days, rules.minWorkDays, rules.maxWorkDays)
                    : within(block.days, rules.minDaysOff, rules.maxDaysOff);
}

bool junctionMeetsRules(const DayBlock& end, const DayBlock& start, const BlockRules& rules) {
  // Blocks of one kind merge over the week's end, so only their sum counts: work of 3 and 4 days
  // makes 7, over a limit of 6, though each alone is within it.
  if (end.work == start.work) return blockMeetsRules({end.work, end.days + start.days}, rules);
  return blockMeetsRules(end, rules) && blockMeetsRules(start, rules);
}

bool innerBlocksMeetRules(const LineShape& shape, const BlockRules& rules) {
  for (const InnerCheck& check : kInnerChecks) {
    if (check.breaks(shape, rules)) return false;
  }
  return true;
}

// Reads counts[i] for every index of codes, so counts must be at least as long as codes.
std::vector<FaultyLine> faultyLinesOf(std::span<const int> codes, std::span<const Count> counts,
                                      const BlockRules& rules) {
  std::vector<LineShape> shapes;
  long total = 0;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    shapes.push_back(lineShapeOf(codes[i]));
    total += counts[i];
  }
  // Whether some line other than line i (itself when it is the only line)
  // may stand before it (before = true) or after it.
  const auto joinsSomeLine = [&](std::size_t i, bool before) {
    for (std::size_t j = 0; j < codes.size(); ++j) {
      const Count others = counts[j] - (j == i && total > 1 ? 1 : 0);
      if (others <= 0) continue;
      const bool fits = before ? junctionMeetsRules(shapes[j].last, shapes[i].first, rules)
                               : junctionMeetsRules(shapes[i].last, shapes[j].first, rules);
      if (fits) return true;
    }
    return false;
  };
  std::vector<FaultyLine> faulty;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    for (const InnerCheck& check : kInnerChecks) {
      if (check.breaks(shapes[i], rules)) faulty.push_back({codes[i], check.fault});
    }
    if (!joinsSomeLine(i, true)) faulty.push_back({codes[i], LineFault::StartJoinsNoLine});
    if (!joinsSomeLine(i, false)) faulty.push_back({codes[i], LineFault::EndJoinsNoLine});
  }
  return faulty;
}

}  // namespace planning
