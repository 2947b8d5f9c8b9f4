/*
 * Builds the six ranked programs at compile time, hands out references into that table, and turns
 * one of them, with its right-hand side, into a PatternProgram.
 */
#include "planning/assignment/ranked_programs.h"

#include "core/fault.h"

namespace planning::ranked {

namespace {

// Worked out by the compiler: the program starts with them in place.
constexpr std::array<std::array<RankedProgram, 3>, 2> kPrograms = [] {
  // Indexed by offDays - 2, then by the kind's enumerator value: three days off with Cover lands
  // at [1][1].
  std::array<std::array<RankedProgram, 3>, 2> all{};
  for (int offDays = 2; offDays <= 3; ++offDays) {
    for (ProgramKind kind : {ProgramKind::Best, ProgramKind::Cover, ProgramKind::CoverWithWeekends})
      all[static_cast<std::size_t>(offDays - 2)][static_cast<std::size_t>(kind)] =
          rankedProgramFor(offDays, kind);
  }
  return all;
}();

}  // namespace

const RankedProgram& rankedProgram(int offDays, ProgramKind kind) {
  if (offDays != 2 && offDays != 3) throw InternalError("a ranked program of 2 or 3 days off only");
  return kPrograms[static_cast<std::size_t>(offDays - 2)][static_cast<std::size_t>(kind)];
}

// At most 9 rows and 3 ranks go into a PatternProgram's 12 rows and 3 levels; a fourth rank would
// not fit.
PatternProgram patternProgramOf(const RankedProgram& p, const RightHandSide& b) {
  const auto patterns = static_cast<std::size_t>(p.patterns);
  PatternProgram program(p.offDays);
  for (std::size_t i = 0; i < static_cast<std::size_t>(p.rows); ++i) {
    PatternRow& row = program.addRow(p.sense[i] == Sense::AtMost  ? RowSense::AtMost
                                     : p.sense[i] == Sense::Equal ? RowSense::Equal
                                                                  : RowSense::AtLeast,
                                     b[i]);
    // The table is stored by column, so the indices swap; the loop stops before the slacks, whose
    // part the row's sense plays.
    for (std::size_t j = 0; j < patterns; ++j) row[j] = p.column[j][i];
  }
  for (const auto& cost : p.cost) {
    PatternRow& level = program.addLevel();
    for (std::size_t j = 0; j < patterns; ++j) level[j] = cost[j];
  }
  return program;
}

}  // namespace planning::ranked
