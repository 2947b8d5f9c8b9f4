#pragma once

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "planning/week/nearest_weeks.h"

// Holds one explanation to another, field for field and nearest week for
// nearest week; `where` names the week in a failure.
inline void expectSameExplanation(const planning::Explanation& got,
                                  const planning::Explanation& want, const std::string& where) {
  EXPECT_EQ(got.splitRuns, want.splitRuns) << where;
  EXPECT_EQ(got.bestSplitRuns, want.bestSplitRuns) << where;
  EXPECT_EQ(got.searchedDistance, want.searchedDistance) << where;
  EXPECT_EQ(got.distance, want.distance) << where;
  ASSERT_EQ(got.alternativeCount, want.alternativeCount) << where;
  for (int i = 0; i < got.alternativeCount; ++i) {
    const planning::NearWeek &a = got.alternatives[i], &b = want.alternatives[i];
    EXPECT_EQ(std::tie(a.change, a.week, a.runCount, a.totalExtras, a.bestSplitRuns),
              std::tie(b.change, b.week, b.runCount, b.totalExtras, b.bestSplitRuns))
        << where << " alternative " << i;
  }
}
