/*
 * Reads the digits of a code as days off, cuts the week into alternating blocks of work and rest,
 * and keeps the two edge blocks apart from a summary of the inner ones.
 */
#include "planning/line_shape.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/fault.h"

namespace {

constexpr int kDaysInWeek = 7;

void countInner(LineShape& shape, const DayBlock& block) {
  int& longest = block.work ? shape.longestInnerWork : shape.longestInnerOff;
  int& shortest = block.work ? shape.shortestInnerWork : shape.shortestInnerOff;
  longest = std::max(longest, block.days);
  // A block has at least one day, so 0 can mark that none was seen yet.
  shortest = shortest == 0 ? block.days : std::min(shortest, block.days);
}

}  // namespace

LineShape lineShapeOf(int code) {
  std::array<bool, kDaysInWeek + 1> off{};
  for (int c = code; c > 0; c /= 10) off[static_cast<std::size_t>(c % 10)] = true;
  std::vector<DayBlock> blocks;
  for (int d = 1; d <= kDaysInWeek; ++d) {
    const bool work = !off[static_cast<std::size_t>(d)];
    if (blocks.empty() || blocks.back().work != work) blocks.push_back({work, 0});
    blocks.back().days += 1;
  }
  if (blocks.size() < 2) throw InternalError("a roster line without both work days and days off");
  LineShape shape;
  shape.first = blocks.front();
  shape.last = blocks.back();
  // Code 37 gives work 2, off 1, work 3, off 1; only the middle two count as inner. With two
  // blocks the inner figures get no update.
  for (std::size_t i = 1; i + 1 < blocks.size(); ++i) countInner(shape, blocks[i]);
  return shape;
}
