#pragma once

#include <string>

#include "planning/week/nearest_weeks.h"

// The explanation of a week's split runs in words, the same in every format.
namespace batch {

// The explanation of a week's split runs in a few plain sentences, as one
// paragraph: how many the best assignment avoids, and for the others the
// first of the nearest weeks ("one more run on Saturday and one fewer on
// Monday would allow every run its days off together"), or that no week
// within the searched distance has fewer.
std::string explainSentences(const planning::Explanation& explanation);

// The change of a near week in words: the days with more runs first, then
// those with fewer, each in day order ("two more runs on Tuesday and one
// fewer on Monday").
std::string changeInWords(const Week& change);

}  // namespace batch
