/*
 * Puts a planner's explanation into English sentences for the formats to print. explainSentences
 * sorts the week by how many split runs there are and how many the best assignment leaves, then
 * lets nearest finish the sentence, which in turn has changeInWords name the days. Everything is
 * built from the values passed in; nothing is kept between calls.
 */
#include "batch/formats/explain_text.h"

#include <string_view>
#include <vector>

namespace batch {

namespace {

constexpr std::string_view kDayNames[7] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                           "Friday", "Saturday", "Sunday"};

std::string inWords(Count n) {
  static constexpr std::string_view kWords[] = {"no",   "one", "two",   "three", "four",
                                                "five", "six", "seven", "eight", "nine"};
  // The range check guards the table: a negative count or one above nine is written in digits.
  return n >= 0 && n <= 9 ? std::string(kWords[n]) : std::to_string(n);
}

// "1 split run" / "40 split runs".
std::string splitRuns(Count n) {
  return std::to_string(n) + (n == 1 ? " split run" : " split runs");
}

std::string_view isAre(Count n) {
  return n == 1 ? "is" : "are";
}

// What the nearest weeks say, to end the sentence about the unavoidable runs.
std::string nearest(const planning::Explanation& e) {
  if (e.alternativeCount == 0) {
    return "no change of up to " + std::to_string(e.searchedDistance) +
           (e.searchedDistance == 1 ? " run" : " runs") + " in the week gives fewer";
  }
  const planning::NearWeek& first = e.alternatives[0];
  const std::string change = changeInWords(first.change);
  if (first.bestSplitRuns == 0) return change + " would allow every run its days off together";
  return change + " would bring them down to " + std::to_string(first.bestSplitRuns);
}

}  // namespace

std::string changeInWords(const Week& change) {
  std::vector<std::string> parts;
  // The second pass flips the sign, so the days with fewer runs also give a positive n. Monday -1
  // and Saturday +1 become "one more run on Saturday and one fewer on Monday".
  for (const int sign : {1, -1}) {
    for (int d = 0; d < 7; ++d) {
      const Count n = change[d] * sign;
      if (n <= 0) continue;
      std::string part = inWords(n) + (sign > 0 ? " more" : " fewer");
      // Only the first part says "run" or "runs"; the later ones lean on it.
      if (parts.empty()) part += n == 1 ? " run" : " runs";
      parts.push_back(part + " on " + std::string(kDayNames[d]));
    }
  }
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += i + 1 == parts.size() ? " and " : ", ";
    text += parts[i];
  }
  return text;
}

std::string explainSentences(const planning::Explanation& e) {
  const Count all = e.splitRuns, avoidable = e.avoidable(), left = e.bestSplitRuns;
  if (all == 0) return "No run has split days off.";
  if (left == 0) {
    if (all == 1) return "The 1 split run is avoidable: --best avoids it.";
    return "All " + splitRuns(all) + " are avoidable: --best avoids them.";
  }
  std::string text;
  if (avoidable > 0) {
    text = std::to_string(avoidable) + " of the " + splitRuns(all) + " " +
           std::string(isAre(avoidable)) + " avoidable: --best avoids " +
           (avoidable == 1 ? "it" : "them") + ". The other " + std::to_string(left) + " " +
           std::string(isAre(left)) + " unavoidable for this week";
  } else if (all == 1) {
    text = "The 1 split run is unavoidable for this week";
  } else {
    text = "All " + splitRuns(all) + " are unavoidable for this week";
  }
  // The text has no full stop until here, as nearest may go on after a semicolon. A searched
  // distance of 0 leaves that clause out.
  if (e.searchedDistance == 0) return text + ".";
  return text + "; " + nearest(e) + ".";
}

}  // namespace batch
