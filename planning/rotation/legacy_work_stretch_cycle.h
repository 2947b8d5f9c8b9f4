#pragma once

#include <span>
#include <vector>

#include "core/count.h"
#include "planning/rotation/rotation_types.h"

// The lines of the legacy work-stretch order (legacy_work_stretch_order.h)
// as vertices of a digraph, and the exact test of whether they close into a
// cycle within a work-stretch limit (the proof is on hasCycle, in
// legacy_work_stretch_cycle.cpp).
//
// Only three figures of a line matter: its head (work days from Monday up to
// its first day off), its tail (work days from its last day off up to Sunday)
// and its inner stretches (between two of its days off). Line a may come
// before line b when tail(a) + head(b) <= K. Writing t = tail(a) and
// s = K - head(b), a may precede b exactly when t(a) <= s(b): every line is a
// vertex (s, t) of a digraph, and an order is a Hamiltonian cycle of it (one
// line alone needs t <= s, its own week following it).

namespace planning::legacy {

// A vertex type of the digraph: lines that may follow a tail up to s and
// leave a tail of t.
struct Vertex {
  int s = 0;
  int t = 0;
  Count n = 0;
};

// Whether the vertices (each n lines of one type) have a Hamiltonian cycle.
bool hasCycle(std::span<const Vertex> vertices);

// The lines that share a head, a tail and whether their weekend is off.
struct Group {
  int head = 0;
  int tail = 0;
  bool weekend = false;
  Count left = 0;
  std::vector<LineKind> kinds;
};

// Places one line of the group: of its kinds, the one with the most lines
// left (the lowest code among equals).
int takeLine(Group& group);

// The vertices of the groups' lines left, at a limit.
std::vector<Vertex> verticesAt(const std::vector<Group>& groups, int limit);

// The groups of the lines, lineCount[i] of pattern pattern_codes::all(offDaysPerRun)[i],
// and in innerLimit the longest inner stretch of any of them (at least 1).
std::vector<Group> groupsOf(int offDaysPerRun, std::span<const Count> lineCount, int& innerLimit);

// The smallest limit, from the longest inner stretch up, at which the lines
// close into a cycle.
int smallestLimitOf(const std::vector<Group>& groups, int innerLimit);

}  // namespace planning::legacy
