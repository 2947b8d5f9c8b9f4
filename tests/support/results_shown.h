#pragma once

#include <string>
#include <vector>

// What the results screen shows, item by item: where a text stands, the text
// and its foreground colour (the background stays that of the entry screen).
// The results screen tests check the items cell by cell, the pass tests within
// the whole screen of a pass.
struct ShownItem {
  int row;
  int col;
  std::string text;
  int fg;
};

inline constexpr int kShownGreen = 10, kShownCyan = 11, kShownRed = 12;

// The labels that every results screen shows.
inline std::vector<ShownItem> withResultLabels(std::vector<ShownItem> items) {
  items.push_back({10, 3, "Daily runs     ", kShownGreen});
  items.push_back({3, 26, "Runs by days off:", kShownCyan});
  items.push_back({3, 65, "Extras:", kShownRed});
  items.push_back({10, 65, "Total", kShownRed});
  return items;
}

// The results of a week of six on every day in each program, besides the
// labels.
inline std::vector<ShownItem> sixOnEveryDayResults(int workDaysPerRun) {
  if (workDaysPerRun == 4) {
    return {{11, 3, "per week: 42 ", kShownGreen},
            {5, 26, "Mo/Tu/We: 2 ", kShownCyan},
            {6, 26, "Mo/Tu/Th: 1 ", kShownCyan},
            {7, 26, "Mo/We/Th: 1 ", kShownCyan},
            {8, 26, "Tu/We/Th: 2 ", kShownCyan},
            {5, 42, "Fr/Sa/Su: 4 ", kShownCyan},
            {10, 26, "Total 4-day runs: 10 ", kShownCyan},
            {12, 26, "2-1 split days off: 2 ( 20 %)", kShownCyan},
            {13, 26, "1-1-1 split days off: 0 ( 0 %)", kShownCyan},
            {5, 65, "Tu: 1 ", kShownRed},
            {6, 65, "We: 1 ", kShownRed},
            {11, 65, "extras: 2 ", kShownRed}};
  }
  return {{11, 3, "per week: 42 ", kShownGreen},
          {5, 26, "Mo/Tu: 2 ", kShownCyan},
          {6, 26, "Tu/We: 1 ", kShownCyan},
          {7, 26, "We/Th: 1 ", kShownCyan},
          {8, 26, "We/Fr: 1 ", kShownCyan},
          {5, 39, "Th/Fr: 1 ", kShownCyan},
          {6, 39, "Sa/Su: 2 ", kShownCyan},
          {10, 26, "Total 5-day runs: 8 ", kShownCyan},
          {12, 26, "Split days off: 1 ( 13 %)", kShownCyan},
          {13, 26, "Split weekdays off: 1 ( 13 %)", kShownCyan},
          {5, 65, "Tu: 1 ", kShownRed},
          {6, 65, "We: 1 ", kShownRed},
          {11, 65, "extras: 2 ", kShownRed}};
}
