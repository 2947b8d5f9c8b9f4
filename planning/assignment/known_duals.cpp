/*
 * Turns the listed dual solutions into tables laid out by program, rank and block, all at compile
 * time. Each solution is first checked against the ranked program it is listed for, and one that
 * fails stops the build. The packing then sorts the solutions by rank and stores their weights
 * side by side, with the set of columns each prices exactly at cost. Callers get either the packed
 * tables or the plain lists.
 */
#include "planning/assignment/known_duals.h"

#include <algorithm>

namespace planning::ranked {

namespace {

#include "planning/assignment/known_duals_list.inc"

// Each pair of days off and kind may stand here only once: kTables finds its place by that pair,
// and a second entry would overwrite firstBlock while the rank's count ran on.
constexpr std::array<ProgramDualList, 6> kLists{{
    {2, ProgramKind::Best, kBestTwoDaysOff},
    {2, ProgramKind::Cover, kCoverTwoDaysOff},
    {2, ProgramKind::CoverWithWeekends, kCoverWithWeekendsTwoDaysOff},
    {3, ProgramKind::Best, kBestThreeDaysOff},
    {3, ProgramKind::Cover, kCoverThreeDaysOff},
    {3, ProgramKind::CoverWithWeekends, kCoverWithWeekendsThreeDaysOff},
}};

// The weights price no existing column above its cost (the slacks' columns
// give the signs on the bounds), none is set beyond the program's rows or at
// a rank not above the dual's own, the scale is at most kMostScale and the
// weights' sizes add up to at most kMostWeights.
constexpr bool isDual(const RankedProgram& p, const KnownDual& d) {
  if (d.rank < 0 || d.rank >= kRanks || d.scale <= 0 || d.scale > kMostScale) return false;
  int sizes = 0;
  for (int w : d.row) sizes += w < 0 ? -w : w;
  for (int w : d.above) sizes += w < 0 ? -w : w;
  if (sizes > kMostWeights) return false;
  // The packing copies all kMaxRows weights, whatever the program's own number of rows, so the
  // places beyond it must be 0.
  for (int i = p.rows; i < kMaxRows; ++i) {
    if (d.row[i] != 0) return false;
  }
  for (int q = d.rank; q < kRanks - 1; ++q) {
    if (d.above[q] != 0) return false;
  }
  for (int j = 0; j < p.columns; ++j) {
    if (!(p.present >> j & 1)) continue;
    long sum = 0;
    for (int i = 0; i < p.rows; ++i) sum += long{d.row[i]} * p.column[j][i];
    for (int q = 0; q < d.rank; ++q) sum += long{d.above[q]} * p.cost[q][j];
    // Both sides stay at the dual's scale, which avoids fractions: with scale 2 and a cost of 1, a
    // sum of 2 passes and 3 does not.
    if (sum > long{d.scale} * p.cost[d.rank][j]) return false;
  }
  return true;
}

// The columns the weights price at their cost.
constexpr std::uint64_t tightOf(const RankedProgram& p, const KnownDual& d) {
  // Bit j stands for column j; absent columns get none. By complementary slackness, a solution
  // that meets the dual's bound can be nonzero only in these columns.
  std::uint64_t tight = 0;
  for (int j = 0; j < p.columns; ++j) {
    if (!(p.present >> j & 1)) continue;
    long sum = 0;
    for (int i = 0; i < p.rows; ++i) sum += long{d.row[i]} * p.column[j][i];
    for (int q = 0; q < d.rank; ++q) sum += long{d.above[q]} * p.cost[q][j];
    if (sum == long{d.scale} * p.cost[d.rank][j]) tight |= std::uint64_t{1} << j;
  }
  return tight;
}

// Rebuilds each list's program so that its duals are checked against the very columns and costs
// they are meant to bound.
constexpr bool everyOneIsDual() {
  for (const ProgramDualList& list : kLists) {
    const RankedProgram p = rankedProgramFor(list.offDays, list.kind);
    for (const KnownDual& d : list.duals) {
      if (!isDual(p, d)) return false;
    }
  }
  return true;
}
static_assert(everyOneIsDual(), "every known dual solution bounds its rank");

// Worked out by the compiler: the program starts with them in place.
constexpr DualTables kTables = [] {
  DualTables t;
  for (const ProgramDualList& list : kLists) {
    const RankedProgram p = rankedProgramFor(list.offDays, list.kind);
    ProgramDuals& duals =
        t.program[static_cast<std::size_t>(list.offDays - 2)][static_cast<std::size_t>(list.kind)];
    // One pass over the list per rank, so the list may hold its ranks in any order while each
    // rank's blocks still lie together from firstBlock on. A rank without duals ends with 0
    // blocks.
    for (int r = 0; r < kRanks; ++r) {
      RankDuals& rank = duals.rank[static_cast<std::size_t>(r)];
      rank.firstBlock = t.blocks;
      for (const KnownDual& d : list.duals) {
        if (d.rank != r) continue;
        const int at = rank.count++;
        // Opens a block at the rank's first dual and whenever the last one is full, so no two
        // ranks share a block. Every place starts as unused, marked by kNoDual; the ones filled
        // below get constant 0 and their own scale.
        if (at % kDualsPerBlock == 0) {
          DualBlock& fresh = t.block[static_cast<std::size_t>(t.blocks++)];
          for (int k = 0; k < kDualsPerBlock; ++k) {
            fresh.constant[static_cast<std::size_t>(k)] = kNoDual;
            fresh.scale[static_cast<std::size_t>(k)] = 1;
          }
        }
        DualBlock& b = t.block[static_cast<std::size_t>(t.blocks - 1)];
        const auto k = static_cast<std::size_t>(at % kDualsPerBlock);
        // Stored by weight first and by dual second, so one row's weights for all duals of a block
        // are adjacent.
        for (int i = 0; i < kMaxRows; ++i)
          b.row[static_cast<std::size_t>(i)][k] = static_cast<float>(d.row[i]);
        for (int q = 0; q < kRanks - 1; ++q)
          b.above[static_cast<std::size_t>(q)][k] = static_cast<float>(d.above[q]);
        b.constant[k] = 0;
        b.scale[k] = static_cast<float>(d.scale);
        b.tight[k] = tightOf(p, d);
      }
      rank.blocks = t.blocks - rank.firstBlock;
    }
  }
  return t;
}();

// Runs on the finished tables, where the counts per rank are known. The block array needs no such
// check: an index past its end is no constant expression and would not compile.
constexpr bool roomForEachRank() {
  for (const auto& variant : kTables.program) {
    for (const ProgramDuals& duals : variant) {
      for (const RankDuals& r : duals.rank) {
        if (r.count > kMaxDualsPerRank) return false;
      }
    }
  }
  return true;
}
static_assert(roomForEachRank(), "room for the known dual solutions of each rank");

}  // namespace

const DualTables& dualTables() {
  return kTables;
}

// A view of kLists, which lasts as long as the program, with the weights as listed rather than
// packed.
std::span<const ProgramDualList> knownDualLists() {
  return kLists;
}

}  // namespace planning::ranked
