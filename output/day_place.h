#pragma once

// Where a day's label and entry field stand on the entry screen: Monday to
// Thursday down the left column of the upper left box, Friday to Sunday down
// the right column.
struct DayPlace {
  int row;
  int labelCol;
  int fieldCol;
};

inline DayPlace dayPlace(int day) {
  if (day < 4.5) return {day + 4, 3, 7};
  return {day, 14, 18};
}
