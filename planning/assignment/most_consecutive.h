#pragma once

#include <array>
#include <optional>

#include "planning/assignment/best_assignment.h"
#include "planning/assignment/exact_tables.h"

// The first step of the exact best assignment: the most runs with
// consecutive days off, from a difference-constraint system on the prefix
// sums of the consecutive runs (the proof is on mostConsecutive in
// most_consecutive.cpp), and the assignment that takes them with the
// leftover days laid out.

namespace planning::exact::consecutive {

// The nodes of the constraint graph: the prefix sums S[0..7].
constexpr int kNodes = kDays + 1;

using Distances = std::array<long, kNodes>;

// The most consecutive runs T* and the prefix sums S of the consecutive runs
// that take them.
struct MostConsecutive {
  long total = 0;
  Distances prefix{};
};

// nullopt when the method finds no feasible total (counts that no assignment
// meets never reach here: they are refused before).
std::optional<MostConsecutive> mostConsecutive(const Tables& t, const std::array<Count, kDays>& off,
                                               Count runCount);

// The assignment with the most consecutive runs, the leftover days laid out,
// with its totals (it meets the counts by its making); nullopt when the
// method finds no feasible total.
struct FirstStep {
  BestAssignment assignment;
  long mostConsecutiveRuns = 0;
};

std::optional<FirstStep> fewestSplits(const Tables& t, const std::array<Count, kDays>& off,
                                      Count runCount);

}  // namespace planning::exact::consecutive
