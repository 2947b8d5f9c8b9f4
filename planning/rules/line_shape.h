#pragma once

// The blocks of a roster line's week, as a rotation sees them: the block it
// starts with (from Monday) and the one it ends with (up to Sunday), which
// meet the neighbouring lines, and the bounds of the blocks between them,
// which no neighbour changes. Every line has work days and days off, so the
// first and the last block are never the same block.

namespace planning {

// A length of consecutive days, all work or all off.
struct DayBlock {
  bool work = false;
  int days = 0;

  bool operator==(const DayBlock&) const = default;
};

struct LineShape {
  DayBlock first;  // from Monday
  DayBlock last;   // up to Sunday
  // The blocks between the first and the last; 0 when there is none of the
  // kind.
  int longestInnerWork = 0;
  int shortestInnerWork = 0;
  int longestInnerOff = 0;
  int shortestInnerOff = 0;

  int workHead() const { return first.work ? first.days : 0; }
  int workTail() const { return last.work ? last.days : 0; }
  // Saturday and Sunday both off: the last block is off and at least two
  // days long.
  bool weekendOff() const { return !last.work && last.days >= 2; }
};

// The shape of a pattern code (its days off as ascending digits, 1 = Mo).
LineShape lineShapeOf(int code);

}  // namespace planning
