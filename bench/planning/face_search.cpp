// Lists the sets of columns of the best assignment's program that the method
// on the optimal face keeps most often and that are linearly independent (a
// face of one point), and writes them as
// planning/assignment/one_point_faces_list.inc. For each variant it draws
// weeks of several kinds (over the full range, depot-sized, small,
// generated), keeps the sets that the bounds leave and that are independent,
// and lists the most frequent; then, on weeks drawn afresh, it prints how many
// the list holds. A tool, not run by ctest: the compiler checks every listed
// set and works out its inverse (one_point_faces.cpp), and a set it misses
// only leaves its weeks to the elimination.
//
//   face_search [WEEKS [SEED]] > planning/assignment/one_point_faces_list.inc
//   (200000 weeks per variant, seed 1; the counts go to stderr)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <vector>

#include "engine4/engine_facts.h"
#include "engine5/engine_facts.h"
#include "planning/assignment/one_point_faces.h"
#include "planning/assignment/optimal_face.h"
#include "planning/week/week_calculator.h"
#include "support/week.h"

namespace planning::ranked {

namespace {

constexpr std::size_t kMostListed = 1000;

// The days off of a drawn week, the best assignment's right-hand side.
RightHandSide drawn(WeekCalculator& calc, const EngineFacts& engine, std::mt19937& rng, long n) {
  const Count limit = engine.weeklyLimit;
  for (;;) {
    Week w{};
    const auto uniform = [&](Count hi) { return std::uniform_int_distribution<Count>(0, hi)(rng); };
    switch (n % 4) {
      case 0:
      case 1:
        for (Count& c : w) c = uniform(limit / 7);
        break;
      case 2:
        for (Count& c : w) c = uniform(n % 8 == 2 ? 400 : 40);
        break;
      default:
        w = generatedWeek(rng, limit);
        break;
    }
    Count total = 0;
    for (Count c : w) total += c;
    if (total > limit) continue;
    const CalcState& s = calc.calculate(w);
    RightHandSide b{};
    for (int d = 0; d < kDays; ++d) b[static_cast<std::size_t>(d)] = s.offByDay[d + 1];
    return b;
  }
}

// The independent sets kept on `weeks` drawn weeks, with how often.
std::map<std::uint64_t, long> keptSets(int offDays, long weeks, unsigned seed) {
  const EngineFacts& engine = offDays == 3 ? engine4::facts() : engine5::facts();
  const RankedProgram& p = rankedProgram(offDays, ProgramKind::Best);
  WeekCalculator calc(engine);
  std::mt19937 rng(seed);
  std::map<std::uint64_t, long> seen;
  OnePointFace f;
  for (long n = 0; n < weeks; ++n) {
    const std::optional<std::uint64_t> kept = face::columnsKept(p, drawn(calc, engine, rng, n));
    if (kept && onePointFaceOf(p, *kept, f)) ++seen[*kept];
  }
  return seen;
}

std::vector<std::uint64_t> listed(int offDays, long weeks, unsigned seed) {
  const std::map<std::uint64_t, long> seen = keptSets(offDays, weeks, seed);
  std::vector<std::pair<long, std::uint64_t>> byCount;
  for (const auto& [set, count] : seen) byCount.emplace_back(-count, set);
  std::sort(byCount.begin(), byCount.end());
  std::vector<std::uint64_t> sets;
  for (const auto& [count, set] : byCount) {
    if (sets.size() == kMostListed) break;
    sets.push_back(set);
  }
  std::sort(sets.begin(), sets.end());
  // How many of the weeks drawn afresh whose face is one point the list holds.
  const std::map<std::uint64_t, long> fresh = keptSets(offDays, weeks / 4, seed + 1000);
  long all = 0, held = 0;
  for (const auto& [set, count] : fresh) {
    all += count;
    if (std::binary_search(sets.begin(), sets.end(), set)) held += count;
  }
  std::fprintf(
      stderr, "%d days off: %zu sets seen, %zu listed; of %ld fresh weeks of one point, %ld held\n",
      offDays, seen.size(), sets.size(), all, held);
  return sets;
}

}  // namespace

}  // namespace planning::ranked

int main(int argc, char** argv) {
  const long weeks = argc > 1 ? std::atol(argv[1]) : 200000;
  const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 1u;
  std::printf(
      "// Written by bench/planning/face_search: the independent sets of columns\n"
      "// of the best assignment's program that the bounds keep most often, found\n"
      "// on drawn weeks. Run the tool again rather than editing.\n");
  for (const int offDays : {2, 3}) {
    const std::vector<std::uint64_t> sets = planning::ranked::listed(offDays, weeks, seed);
    std::printf("constexpr std::uint64_t k%sDaysOffFaces[] = {\n", offDays == 2 ? "Two" : "Three");
    for (std::uint64_t set : sets)
      std::printf("    0x%llx,\n", static_cast<unsigned long long>(set));
    std::printf("};\n");
  }
}
