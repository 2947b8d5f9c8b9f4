/*
 * Turns a pattern code into the blocks of its week. The shapes of all valid codes are computed
 * together on the first call and kept in a table indexed by code, so later calls only check and
 * copy an entry. Entries of invalid codes stay empty, and that emptiness is what the lookup tests.
 */
#include "planning/rules/line_shape.h"

#include <algorithm>
#include <array>

#include "core/fault.h"

namespace planning {

namespace {

constexpr int kDaysInWeek = 7;

void countInner(LineShape& shape, const DayBlock& block) {
  int& longest = block.work ? shape.longestInnerWork : shape.longestInnerOff;
  int& shortest = block.work ? shape.shortestInnerWork : shape.shortestInnerOff;
  longest = std::max(longest, block.days);
  // 0 stands for no block yet, so the first block must replace it; a plain minimum would stay at
  // 0.
  shortest = shortest == 0 ? block.days : std::min(shortest, block.days);
}

// The largest pattern code: Fr, Sa and Su off.
constexpr int kLargestCode = 567;

LineShape shapeOfDays(int code) {
  std::array<bool, kDaysInWeek + 1> off{};
  for (int c = code; c > 0; c /= 10) off[static_cast<std::size_t>(c % 10)] = true;
  std::array<DayBlock, kDaysInWeek> blocks{};
  std::size_t count = 0;
  for (int d = 1; d <= kDaysInWeek; ++d) {
    const bool work = !off[static_cast<std::size_t>(d)];
    // A new block opens on Monday and at each change of kind; otherwise the day lengthens the
    // current one.
    if (count == 0 || blocks[count - 1].work != work) blocks[count++] = {work, 0};
    blocks[count - 1].days += 1;
  }
  if (count < 2) throw InternalError("a roster line without both work days and days off");
  LineShape shape;
  shape.first = blocks[0];
  shape.last = blocks[count - 1];
  // Code 367 gives work 2, off 1, work 2, off 2: the middle two are inner, the outer two become
  // first and last.
  for (std::size_t i = 1; i + 1 < count; ++i) countInner(shape, blocks[i]);
  return shape;
}

}  // namespace

LineShape lineShapeOf(int code) {
  // Every code's shape, worked out once: the rotation reads them line by line.
  static const std::array<LineShape, kLargestCode + 1> shapes = [] {
    std::array<LineShape, kLargestCode + 1> table{};
    for (int c = 0; c <= kLargestCode; ++c) {
      bool valid = c > 0;
      // Digits are read from the right and must strictly fall, starting below 8. So 367 passes,
      // while 376, 33 and 308 do not.
      for (int d = c, last = 8; d > 0 && valid; d /= 10) {
        valid = d % 10 >= 1 && d % 10 < last;
        last = d % 10;
      }
      if (valid) table[static_cast<std::size_t>(c)] = shapeOfDays(c);
    }
    return table;
  }();
  // A valid shape has a first block of at least one day, so 0 days marks a code that was never
  // filled in.
  if (code <= 0 || code > kLargestCode || shapes[static_cast<std::size_t>(code)].first.days == 0)
    throw InternalError("not a pattern code of a roster line");
  return shapes[static_cast<std::size_t>(code)];
}

}  // namespace planning
