#include "planning/rotation/legacy_work_stretch_cycle.h"

#include <algorithm>
#include <array>

#include "core/pattern_codes.h"
#include "planning/rules/line_shape.h"

namespace planning::legacy {

namespace {

// Values of s and t lie in kLow..kLow+kSpan-1 (s = K - head with K from 1).
constexpr int kLow = -8;
constexpr int kSpan = 32;

int slot(int value) {
  return value - kLow;
}

}  // namespace

// Why hasCycle is exact, for the vertices of legacy_work_stretch_cycle.h.
//
// For a threshold x, let A(x) be the number of lines with t >= x and B(x)
// the number with s >= x. Such a digraph has a Hamiltonian cycle exactly when
//   (1) A(x) <= B(x) for every x, and
//   (2) the band graph is connected: the thresholds with 0 < A(x) = B(x) < n
//       (tight thresholds) cut the values into bands; every line is an arc
//       from the band of its s to the band of its t, and these arcs must join
//       every band they touch into one component.
// Necessary: a cycle is a permutation, so (1) is Hall's condition. At a tight
// x the lines with t >= x must go to the B(x) = A(x) lines with s >= x, all of
// them, so no step of the cycle goes from t < x to s >= x: each step v -> w
// has t(v) and s(w) in one band, and the cycle is a closed walk through the
// arcs of the band graph using each once, which is only possible when it is
// connected.
// Sufficient: by (1) there is a permutation with t(v) <= s(next(v)); give each
// step v -> w the interval [t(v), s(w)]. Two steps of different cycles whose
// intervals meet can swap their successors; the swap stays valid and joins
// the two cycles into one. When no such pair is left, the intervals of
// different cycles are disjoint, so the gaps between groups of overlapping
// intervals are tight thresholds (no step crosses them, so A(x) = B(x)), each
// group of intervals is one band belonging to one cycle, and a second cycle
// would make the band graph disconnected.
//
// Lines with the same head and tail are the same vertex type, so both
// conditions are counted over at most 21 types, not over the lines. The
// smallest limit is the smallest K from the longest inner stretch up at which
// both hold.
bool hasCycle(std::span<const Vertex> vertices) {
  std::array<Count, kSpan> ofS{}, ofT{};
  long total = 0;
  for (const Vertex& v : vertices) {
    if (v.n <= 0) continue;
    ofS[slot(v.s)] += v.n;
    ofT[slot(v.t)] += v.n;
    total += v.n;
  }
  if (total == 0) return true;
  std::array<bool, kSpan> tight{};
  long a = 0, b = 0;
  bool anyTight = false;
  for (int i = kSpan - 1; i >= 0; --i) {
    a += ofT[i];
    b += ofS[i];
    if (a > b) return false;
    tight[i] = a == b && a > 0 && a < total;
    anyTight = anyTight || tight[i];
  }
  if (!anyTight) return true;
  std::array<int, kSpan> band{};
  int bands = 0;
  for (int i = 0; i < kSpan; ++i) {
    if (tight[i]) ++bands;
    band[i] = bands;
  }
  std::array<int, kSpan + 1> parent{};
  for (int i = 0; i <= bands; ++i) parent[i] = i;
  const auto root = [&parent](int x) {
    while (parent[x] != x) x = parent[x] = parent[parent[x]];
    return x;
  };
  int first = -1;
  for (const Vertex& v : vertices) {
    if (v.n <= 0) continue;
    parent[root(band[slot(v.s)])] = root(band[slot(v.t)]);
    if (first < 0) first = band[slot(v.s)];
  }
  for (const Vertex& v : vertices) {
    if (v.n > 0 && root(band[slot(v.s)]) != root(first)) return false;
  }
  return true;
}

// Places one line of the group: of its kinds, the one with the most lines
// left (the lowest code among equals).
int takeLine(Group& group) {
  group.left -= 1;
  return takeKind(group.kinds);
}

std::vector<Vertex> verticesAt(const std::vector<Group>& groups, int limit) {
  std::vector<Vertex> vertices;
  for (const Group& g : groups) vertices.push_back({limit - g.head, g.tail, g.left});
  return vertices;
}

std::vector<Group> groupsOf(int offDaysPerRun, std::span<const Count> lineCount, int& innerLimit) {
  const std::span<const int> codes = pattern_codes::all(offDaysPerRun);
  std::vector<Group> groups;
  innerLimit = 1;
  for (std::size_t i = 0; i < codes.size() && i < lineCount.size(); ++i) {
    if (lineCount[i] <= 0) continue;
    const LineShape shape = lineShapeOf(codes[i]);
    innerLimit = std::max(innerLimit, shape.longestInnerWork);
    const int head = shape.workHead(), tail = shape.workTail();
    const bool weekend = pattern_codes::weekendOff(codes[i]);
    auto group = std::find_if(groups.begin(), groups.end(), [&](const Group& g) {
      return g.head == head && g.tail == tail && g.weekend == weekend;
    });
    if (group == groups.end())
      group = groups.insert(groups.end(), Group{head, tail, weekend, 0, {}});
    group->left += lineCount[i];
    group->kinds.push_back({codes[i], lineCount[i]});
  }
  return groups;
}

int smallestLimitOf(const std::vector<Group>& groups, int innerLimit) {
  int smallest = innerLimit;
  while (!hasCycle(verticesAt(groups, smallest))) ++smallest;  // ends by 14: every step allowed
  return smallest;
}

}  // namespace planning::legacy
