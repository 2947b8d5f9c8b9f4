#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/count.h"
#include "planning/rules/labour_rules.h"
#include "planning/rules/line_shape.h"

// The lines of a rotation as types of their two ends, and the exact test of
// whether lines close into a cycle under the block rules.
//
// Only a line's first block (its start) and its last block (its end) meet a
// neighbour: the end of a line and the start of the next either are of one
// kind and make one block, or are of two kinds and each is a whole block. So
// whether line b may follow line a depends on end(a) and start(b) only, and
// lines with the same start and end are interchangeable. Types are numbered
// work 1..7 days as 0..6, off 1..7 days as 7..13.
//
// The proof that closesIntoCycle is exact is on CycleTest, in
// rotation_types.cpp.

namespace planning {

inline constexpr int kBlockTypes = 14;  // work or off, 1..7 days each
inline constexpr int kMaxDaysInBlockType = 7;

int blockTypeOf(const DayBlock& block);
DayBlock blockOfType(int type);

// Which start types may follow each end type.
struct Junctions {
  std::array<std::uint16_t, kBlockTypes> startsAfter{};  // per end type, a mask of start types

  bool allowed(int end, int start) const {
    return (startsAfter[static_cast<std::size_t>(end)] >> start & 1) != 0;
  }
};

// Which start types may follow which end types under the block rules
// (junctionMeetsRules of block_checks.h).
Junctions junctionsOf(const BlockRules& rules);

// Lines of one start type and one end type.
struct TypedLines {
  int start = 0;
  int end = 0;
  Count count = 0;
};

// Whether the lines (their inner blocks aside) can be ordered into a cycle
// with every junction allowed; true for no lines.
bool closesIntoCycle(const Junctions& junctions, std::span<const TypedLines> lines);

// The junctions of a cycle by type: plan[end][start] junctions from a line
// ending with type end to one starting with type start. A plan whose row
// and column sums are the lines' ends and starts, with junctions allowed
// only, that joins the types into one component with the lines, proves that
// the lines close into a cycle (see above).
using JunctionPlan = std::array<std::array<Count, kBlockTypes>, kBlockTypes>;

// Such a plan when the lines close into a cycle.
std::optional<JunctionPlan> junctionPlanOf(const Junctions& junctions,
                                           std::span<const TypedLines> lines);

// Whether the lines and the junctions of the plan join every type they
// touch into one component (the margins are the caller's to keep).
bool joinsIntoOne(std::span<const TypedLines> lines, const JunctionPlan& plan);

// A flow of junctions, flow[end type][start type], and its size.
struct JunctionFlow {
  std::array<std::array<long, kBlockTypes>, kBlockTypes> flow{};
  long total = 0;
};

// The most junctions from lines ending at each end type (supply) into lines
// starting at each start type (demand), with no line in two: a maximum
// transportation flow through the allowed junctions, by augmenting paths.
JunctionFlow mostJunctionFlow(const Junctions& junctions, std::array<long, kBlockTypes> supply,
                              std::array<long, kBlockTypes> demand);

// The same for the `from` lines into the `to` lines: its size.
long mostJunctions(const Junctions& junctions, std::span<const TypedLines> from,
                   std::span<const TypedLines> to);

// The lines of one pattern, and how many of them are still to place.
struct LineKind {
  int code = 0;
  Count left = 0;
};

// Takes one line of the kinds: of the one with the most left, the first
// among equals.
int takeKind(std::vector<LineKind>& kinds);

}  // namespace planning
