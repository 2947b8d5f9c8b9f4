#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "planning/assignment/ranked_programs.h"

// The dual solutions of the ranked programs (ranked_programs.h) known in
// advance: for each rank, weights of the rows and of the ranks above that
// bound the rank's least value from below, and the columns each prices at
// their cost. Found on drawn weeks by bench/planning/dual_search.cpp (written
// into known_duals_list.inc) and checked by the compiler, so that every
// bound they give holds whatever weeks they were found on.
//
//   const RankDuals& d = knownDuals(3, ProgramKind::Best).rank[1];
//   ... dualTables().block[d.firstBlock .. d.firstBlock + d.blocks - 1] ...

namespace planning::ranked {

// A dual solution of rank r of a program: weights w of its rows and a of the
// ranks above (q < r), with, for every column j that exists,
//   w . column[j] + sum over q < r of a[q] * cost[q][j] <= scale * cost[r][j].
// The slacks' columns make w <= 0 on an upper bound and w >= 0 on a lower
// one. For any x >= 0 meeting the rows (right-hand side b) whose ranks above
// have the values L[q], summing over the columns gives
//   scale * (cost[r] . x) >= w . b + sum over q < r of a[q] * L[q],
// so no such x has rank r below ceil((w . b + a . L) / scale) (weak duality),
// and one that reaches it uses only the columns where the weights price at
// the cost (its tight columns): elsewhere the sum gains.
struct KnownDual {
  int rank = 0;
  std::array<int, kMaxRows> row{};
  std::array<int, kRanks - 1> above{};
  int scale = 1;
};

// The dual solutions of one rank of one program as the bounds read them, in
// blocks of eight (a vector's worth of floats on CPUs with AVX2): the
// weights as floats (small whole numbers; optimal_face.cpp says why the sums
// stay exact), a constant that is 0 for a dual and far below any bound for
// the places that fill the last block, and the tight columns, a bit per
// column.
inline constexpr int kDualsPerBlock = 8;
struct alignas(32) DualBlock {
  std::array<std::array<float, kDualsPerBlock>, kMaxRows> row{};
  std::array<std::array<float, kDualsPerBlock>, kRanks - 1> above{};
  std::array<float, kDualsPerBlock> constant{};
  std::array<float, kDualsPerBlock> scale{};
  std::array<std::uint64_t, kDualsPerBlock> tight{};
};

// Room for the blocks of every program together and the most duals of one
// rank of one program. What keeps the bounds exact: every scale is at most
// kMostScale, and the sizes of a dual's weights add up to at most
// kMostWeights.
inline constexpr int kMaxDualBlocks = 80;
inline constexpr int kMaxDualsPerRank = 128;
inline constexpr int kMostScale = 4;
inline constexpr int kMostWeights = 40;
// The constant of a place that holds no dual: below any bound a dual gives.
inline constexpr float kNoDual = -1e30f;

struct RankDuals {
  int firstBlock = 0;
  int blocks = 0;
  int count = 0;  // the duals, in the first blocks' places
};

struct ProgramDuals {
  std::array<RankDuals, kRanks> rank{};
};

struct DualTables {
  std::array<DualBlock, kMaxDualBlocks> block{};
  // By offDays - 2 and ProgramKind.
  std::array<std::array<ProgramDuals, 3>, 2> program{};
  int blocks = 0;
};

const DualTables& dualTables();

inline const ProgramDuals& knownDuals(int offDays, ProgramKind kind) {
  return dualTables()
      .program[static_cast<std::size_t>(offDays - 2)][static_cast<std::size_t>(kind)];
}

// The dual solutions as found, program by program (the list the tables are
// made of), for the tool that extends it and the tests.
struct ProgramDualList {
  int offDays = 0;
  ProgramKind kind = ProgramKind::Best;
  std::span<const KnownDual> duals;
};
std::span<const ProgramDualList> knownDualLists();

}  // namespace planning::ranked
