#include "planning/assignment/one_point_faces.h"

namespace planning::ranked {

namespace {

#include "planning/assignment/one_point_faces_list.inc"

inline constexpr int kSlotBits = 12;  // four slots or more for each face
inline constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;

// The faces of one variant and a table of their places by the columns: open
// addressing, each set of columns at the slot its hash gives or the first
// free one after it.
template <std::size_t N>
struct Faces {
  std::array<OnePointFace, N> face{};
  std::array<std::int16_t, kSlots> slot{};
  int count = 0;
};

constexpr std::size_t hashOf(std::uint64_t columns) {
  return static_cast<std::size_t>((columns * 0x9E3779B97F4A7C15ULL) >> (64 - kSlotBits));
}

template <std::size_t N>
constexpr Faces<N> facesOf(int offDays, const std::uint64_t (&list)[N]) {
  static_assert(4 * N <= kSlots, "four slots or more for each face");
  const RankedProgram p = rankedProgramFor(offDays, ProgramKind::Best);
  Faces<N> t;
  t.slot.fill(-1);
  for (std::uint64_t columns : list) {
    OnePointFace f;
    // A set that is not independent, or listed twice, stops the build.
    if (!onePointFaceOf(p, columns, f)) throw "a listed set of columns is not independent";
    std::size_t at = hashOf(columns);
    while (t.slot[at] >= 0) {
      if (t.face[static_cast<std::size_t>(t.slot[at])].columns == columns)
        throw "a set listed twice";
      at = (at + 1) % kSlots;
    }
    t.slot[at] = static_cast<std::int16_t>(t.count);
    t.face[static_cast<std::size_t>(t.count++)] = f;
  }
  return t;
}

constexpr auto kTwoDaysOff = facesOf(2, kTwoDaysOffFaces);
constexpr auto kThreeDaysOff = facesOf(3, kThreeDaysOffFaces);

template <std::size_t N>
const OnePointFace* find(const Faces<N>& t, std::uint64_t columns) {
  for (std::size_t at = hashOf(columns);; at = (at + 1) % kSlots) {
    const std::int16_t i = t.slot[at];
    if (i < 0) return nullptr;
    const OnePointFace& f = t.face[static_cast<std::size_t>(i)];
    if (f.columns == columns) return &f;
  }
}

}  // namespace

const OnePointFace* onePointFace(int offDays, std::uint64_t columns) {
  return offDays == 2 ? find(kTwoDaysOff, columns) : find(kThreeDaysOff, columns);
}

std::span<const std::uint64_t> onePointFaceList(int offDays) {
  if (offDays == 2) return kTwoDaysOffFaces;
  return kThreeDaysOffFaces;
}

}  // namespace planning::ranked
