#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "planning/assignment/pattern_counts.h"
#include "planning/assignment/ranked_programs.h"

// The ranked programs of the best assignment and the full cover
// (ranked_programs.h) settled on their optimal face: the dual solutions known
// in advance (known_duals.h) bound every rank from below, the patterns they
// price at their cost are the only ones an assignment that reaches the
// bounds may use, and a whole vertex of the rows over those columns, found
// by the first phase of the simplex, that reaches every bound is the best
// assignment. When the best assignment's columns kept are independent, the
// face is one point, found by elimination without the simplex. Allocation-free, a microsecond or
// two; nothing for the weeks whose bounds no known dual meets (the general method takes those).
//
//   const auto s = face::settle(rankedProgram(3, ProgramKind::Best), offByDay);
//   if (s) ... s->count, s->value[0] (split runs) ...

namespace planning::face {

using ranked::RightHandSide;

// The most any right-hand side takes: what keeps the method's doubles exact
// (optimal_face.cpp). A week of the engines needs far less.
inline constexpr long kMostOfARow = long{1} << 17;

struct Settled {
  PatternCounts count{};                     // runs per pattern
  std::array<long, ranked::kRanks> value{};  // each rank's cost: split, second, -weekends
};

// The best whole assignment of the program's rows at b (each 0..kMostOfARow,
// and at most kMostOfARow runs),
// ranked as the program ranks, or nothing when this method does not settle
// it. The same b gives the same assignment on every call.
std::optional<Settled> settle(const ranked::RankedProgram& program, const RightHandSide& b);

// The columns (patterns and slacks, a bit each) that the bounds at b keep,
// or nothing when a rank has no known dual: for the tool that lists the
// faces of one point (one_point_faces.h) and the tests.
std::optional<std::uint64_t> columnsKept(const ranked::RankedProgram& program,
                                         const RightHandSide& b);

}  // namespace planning::face
