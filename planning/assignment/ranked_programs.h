#pragma once

#include <array>
#include <cstdint>

#include "core/pattern_codes.h"
#include "planning/assignment/pattern_program.h"

// The ranked programs over the days-off patterns that the best assignment and
// the full cover solve, as the compiler knows them: their rows, the columns
// of the patterns and of the slacks, and the costs of the three ranks (the
// split runs, the runs of the second class, and the weekend-off runs, the
// most of them). The method on the optimal face (optimal_face.h), the dual
// solutions it knows in advance (known_duals.h) and the tool that finds them
// (bench/planning/dual_search.cpp) all read the programs here.
//
//   const RankedProgram& p = rankedProgram(3, ProgramKind::Cover);
//   ... p.rows, p.columns, p.column[j], p.cost[rank][j] ...

namespace planning::ranked {

inline constexpr int kDays = 7;

// The best assignment: one equation per day, the runs with that day off
// equal to its count. The full cover: at most N - need runs off on each day,
// N runs in all, and with a weekend rule at least K of them with Sa and Su
// off.
enum class ProgramKind { Best, Cover, CoverWithWeekends };

inline constexpr int kMaxRows = 9;
inline constexpr int kRanks = 3;
inline constexpr int kRunsRow = 7;     // the cover's N runs
inline constexpr int kWeekendRow = 8;  // the cover's K weekend-off runs

enum class Sense : std::int8_t { AtMost, Equal, AtLeast };

// Columns 0..patterns-1 are the patterns in the order of pattern_codes::all,
// then one slack per row, at patterns + row: +1 in its row for an upper
// bound, -1 for a lower one, none (all 0) for an equation.
inline constexpr int kMaxColumns = pattern_codes::kMaxPatterns + kMaxRows;

using Column = std::array<std::int8_t, kMaxRows>;
// A column's entries as doubles, then zeros up to whole vectors.
using ColumnEntries = std::array<double, 12>;

struct RankedProgram {
  int offDays = 0;
  ProgramKind kind = ProgramKind::Best;
  int patterns = 0;
  int rows = 0;
  int columns = 0;  // patterns + rows
  std::array<Sense, kMaxRows> sense{};
  std::array<Column, kMaxColumns> column{};
  // The costs of each rank: 1 for a split run, 1 for one of the second
  // class, -1 for a run with the weekend off (so that the least is the
  // most of them); 0 for the slacks.
  std::array<std::array<std::int8_t, kMaxColumns>, kRanks> cost{};
  // The columns that exist: the patterns and the slacks of the bounds.
  std::uint64_t present = 0;
  // The columns whose cost at a rank is not 0.
  std::array<std::uint64_t, kRanks> costly{};
  // The columns again: as doubles, and as bit sets of the rows they hold 1
  // and -1 in (each column's doubles, and each four of them, on a 32-byte
  // boundary, where a vector is read from).
  alignas(32) std::array<ColumnEntries, kMaxColumns> entries{};
  // The costs of the ranks as doubles, then a 0.
  alignas(32) std::array<std::array<double, 4>, kMaxColumns> rankCost{};
  std::array<unsigned, kMaxColumns> ones{}, minusOnes{};
};

constexpr RankedProgram rankedProgramFor(int offDays, ProgramKind kind) {
  const auto two = pattern_codes::kTwoDayCodes;
  const auto three = pattern_codes::kThreeDayCodes;
  RankedProgram p;
  p.offDays = offDays;
  p.kind = kind;
  p.patterns = offDays == 2 ? static_cast<int>(two.size()) : static_cast<int>(three.size());
  p.rows = kind == ProgramKind::Best ? kDays : kind == ProgramKind::Cover ? kRunsRow + 1 : kMaxRows;
  p.columns = p.patterns + p.rows;
  for (int i = 0; i < p.rows; ++i) {
    p.sense[i] = kind == ProgramKind::Best ? Sense::Equal
                 : i < kDays               ? Sense::AtMost
                 : i == kRunsRow           ? Sense::Equal
                                           : Sense::AtLeast;
  }
  for (int j = 0; j < p.patterns; ++j) {
    const int code =
        offDays == 2 ? two[static_cast<std::size_t>(j)] : three[static_cast<std::size_t>(j)];
    const pattern_codes::Split split = pattern_codes::splitOf(code, offDays);
    const bool weekend = pattern_codes::holdsDay(code, 6) && pattern_codes::holdsDay(code, 7);
    Column& c = p.column[static_cast<std::size_t>(j)];
    for (int d = 0; d < kDays; ++d) c[d] = pattern_codes::holdsDay(code, d + 1);
    if (p.rows > kRunsRow) c[kRunsRow] = 1;
    if (p.rows > kWeekendRow) c[kWeekendRow] = weekend;
    p.cost[0][j] = split != pattern_codes::Split::None;
    p.cost[1][j] = split == pattern_codes::Split::Second;
    p.cost[2][j] = weekend ? -1 : 0;
    p.present |= std::uint64_t{1} << j;
  }
  for (int i = 0; i < p.rows; ++i) {
    if (p.sense[i] == Sense::Equal) continue;
    p.column[p.patterns + i][i] = p.sense[i] == Sense::AtMost ? 1 : -1;
    p.present |= std::uint64_t{1} << (p.patterns + i);
  }
  for (int r = 0; r < kRanks; ++r) {
    for (int j = 0; j < p.columns; ++j) {
      p.rankCost[static_cast<std::size_t>(j)][static_cast<std::size_t>(r)] =
          p.cost[static_cast<std::size_t>(r)][static_cast<std::size_t>(j)];
      if (p.cost[static_cast<std::size_t>(r)][static_cast<std::size_t>(j)] != 0)
        p.costly[static_cast<std::size_t>(r)] |= std::uint64_t{1} << j;
    }
  }
  for (int j = 0; j < p.columns; ++j) {
    for (int i = 0; i < p.rows; ++i) {
      const int v = p.column[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)];
      p.entries[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)] = v;
      if (v == 1) p.ones[static_cast<std::size_t>(j)] |= 1u << i;
      if (v == -1) p.minusOnes[static_cast<std::size_t>(j)] |= 1u << i;
    }
  }
  return p;
}

// The program of a variant (two or three days off per run) and kind.
const RankedProgram& rankedProgram(int offDays, ProgramKind kind);

// The right-hand side of each row (those past the program's rows unused).
using RightHandSide = std::array<long, kMaxRows>;

// The program at b as a pattern program, for solvePatternProgram: its rows
// over the patterns (the slacks are the program's own senses) and its ranks.
PatternProgram patternProgramOf(const RankedProgram& p, const RightHandSide& b);

}  // namespace planning::ranked
