#pragma once

#include "console/screen.h"

// Where everything stands on the screen the programs draw: the title bar on
// row 1, the double-line frame on rows 2 to 19 with three upper boxes, three
// lower boxes and the notice box, and the prompt row below the frame.
namespace screen_geometry {

inline constexpr int kTitleRow = 1;

// The horizontal lines of the frame.
inline constexpr int kFrameTopRow = 2;
inline constexpr int kMiddleDividerRow = 9;   // between the upper and the lower boxes
inline constexpr int kNoticeDividerRow = 14;  // above the notice box
inline constexpr int kFrameBottomRow = 19;

// The vertical bars: the frame's sides and the two joints between the boxes.
inline constexpr int kFrameLeftCol = 1;
inline constexpr int kFirstJointCol = 24;
inline constexpr int kSecondJointCol = 63;
inline constexpr int kFrameRightCol = console::Screen::kCols;

// The first row inside the upper boxes (3..8), the lower boxes (10..13) and
// the notice box (15..18).
inline constexpr int kUpperBoxRow = kFrameTopRow + 1;
inline constexpr int kLowerBoxRow = kMiddleDividerRow + 1;
inline constexpr int kNoticeBoxRow = kNoticeDividerRow + 1;

// The lists in the upper boxes (the days, the patterns, the extras) start
// one blank row below the box's heading.
inline constexpr int kListRow = kUpperBoxRow + 2;

// Where the texts of the left, middle and right boxes start: two cells right
// of the bar.
inline constexpr int kLeftTextCol = kFrameLeftCol + 2;
inline constexpr int kMiddleTextCol = kFirstJointCol + 2;
inline constexpr int kRightTextCol = kSecondJointCol + 2;

// The row below the frame for the run-again prompt and the printer message.
inline constexpr int kPromptRow = 20;
// The row below it, for the reason of a printer fault.
inline constexpr int kReasonRow = kPromptRow + 1;

// Where a day's label and entry field stand on the entry screen: Monday to
// Thursday down the left column of the upper left box, Friday to Sunday down
// the right column. A field starts four cells after its label ("Mo:" and a
// blank).
struct DayPlace {
  int row;
  int labelCol;
  int fieldCol;
};

inline constexpr int kSecondDayCol = 14;
inline constexpr int kLabelToField = 4;

constexpr DayPlace dayPlace(int day) {
  if (day <= 4) return {kListRow + day - 1, kLeftTextCol, kLeftTextCol + kLabelToField};
  return {kListRow + day - 5, kSecondDayCol, kSecondDayCol + kLabelToField};
}

}  // namespace screen_geometry
