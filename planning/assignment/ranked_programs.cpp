#include "planning/assignment/ranked_programs.h"

#include "core/fault.h"

namespace planning::ranked {

namespace {

// Worked out by the compiler: the program starts with them in place.
constexpr std::array<std::array<RankedProgram, 3>, 2> kPrograms = [] {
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

}  // namespace planning::ranked
