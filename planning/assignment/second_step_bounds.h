#pragma once

#include <array>

#include "planning/assignment/best_assignment.h"
#include "planning/assignment/exact_tables.h"

// What settles the second step of the exact best assignment without the
// simplex: the first step's assignment has the fewest runs of the second
// class when it has none, when (two days off) its split runs are all of the
// first class that can be, or when a dual solution bounds the second class
// from below at its count and its patterns make a basis (the simplex started
// there would end where it starts).

namespace planning::exact::settled {

// True when no assignment with as few split runs has fewer of the second
// class than the one found.
bool secondIsFewest(int offDays, const std::array<Count, kDays>& off, const BestAssignment& found);

// True when one of the dual solutions proves that no assignment of the
// linear program (whole or not) with the most consecutive runs has fewer of
// the second class than the one found.
bool secondMeetsDualBound(const Tables& t, const std::array<Count, kDays>& off,
                          long mostConsecutiveRuns, const BestAssignment& found);

// True when the columns of the patterns the assignment uses are linearly
// independent; then the simplex started from the assignment has it as its
// first basis.
bool supportIndependent(const Tables& t, const BestAssignment& found);

}  // namespace planning::exact::settled
