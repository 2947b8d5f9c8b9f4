#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <utility>

#include "planning/assignment/ranked_programs.h"

// The sets of columns of the best assignment's program (ranked_programs.h)
// that are linearly independent and that the method on the optimal face
// (optimal_face.cpp) keeps often, each with its inverse worked out by the
// compiler: a face over such columns is one point, solved by a product in
// whole numbers. The sets were found on drawn weeks by
// bench/planning/face_search.cpp (written into one_point_faces_list.inc); the
// compiler checks each one's independence and inverse, so a set in the list
// is never taken on trust, and a set not in it only leaves its weeks to the
// slower way.
//
//   if (const OnePointFace* f = onePointFace(3, columns)) ... f->adjugate ...

namespace planning::ranked {

// Independent columns (patterns, ascending) and rows of the program on which
// their square matrix M is invertible: adjugate * M = determinant * I, so the
// runs x of the columns that meet those rows are adjugate * b / determinant.
struct OnePointFace {
  std::uint64_t columns = 0;
  int count = 0;
  std::array<std::int8_t, kDays> column{};
  std::array<std::int8_t, kDays> row{};
  // Minors of 0/1 matrices of order 6 at most: at most 9 in size; the
  // determinant, of order 7 at most, at most 32.
  std::array<std::array<std::int8_t, kDays>, kDays> adjugate{};
  std::int8_t determinant = 0;
};

// The face's inverse for a set of pattern columns of the program of
// offDays, when the set is independent (false otherwise). Exact: whole
// numbers throughout.
constexpr bool onePointFaceOf(const RankedProgram& p, std::uint64_t columns, OnePointFace& f) {
  f = OnePointFace{};
  f.columns = columns;
  for (int j = 0; j < p.patterns; ++j) {
    if (columns >> j & 1) {
      if (f.count == kDays) return false;
      f.column[static_cast<std::size_t>(f.count++)] = static_cast<std::int8_t>(j);
    }
  }
  if (columns >> p.patterns != 0) return false;
  const int k = f.count;
  const auto entry = [&](int row, int c) -> long {
    return p.column[static_cast<std::size_t>(f.column[static_cast<std::size_t>(c)])]
                   [static_cast<std::size_t>(row)];
  };
  // The rows: fraction-free elimination over all of them (each step's
  // entries divided exactly by the pivot before), each column's pivot the
  // first row not yet taken whose entry is not 0; none means the columns
  // are dependent.
  std::array<std::array<long, kDays>, kDays> m{};
  for (int i = 0; i < kDays; ++i) {
    for (int c = 0; c < k; ++c)
      m[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)] = entry(i, c);
  }
  unsigned taken = 0;
  long previous = 1;
  for (int s = 0; s < k; ++s) {
    int pivot = 0;
    while (pivot < kDays && ((taken >> pivot & 1) ||
                             m[static_cast<std::size_t>(pivot)][static_cast<std::size_t>(s)] == 0))
      ++pivot;
    if (pivot == kDays) return false;
    taken |= 1u << pivot;
    f.row[static_cast<std::size_t>(s)] = static_cast<std::int8_t>(pivot);
    const auto& top = m[static_cast<std::size_t>(pivot)];
    for (int i = 0; i < kDays; ++i) {
      if (taken >> i & 1) continue;
      auto& row = m[static_cast<std::size_t>(i)];
      for (int c = s + 1; c < k; ++c)
        row[static_cast<std::size_t>(c)] =
            (top[static_cast<std::size_t>(s)] * row[static_cast<std::size_t>(c)] -
             row[static_cast<std::size_t>(s)] * top[static_cast<std::size_t>(c)]) /
            previous;
      row[static_cast<std::size_t>(s)] = 0;
    }
    previous = top[static_cast<std::size_t>(s)];
  }
  // Fraction-free Gauss-Jordan on [M | I] over those rows: row operations
  // that end at [d I | R], so R = d M^-1, the inverse times the determinant
  // (up to its sign), checked below.
  std::array<std::array<long, 2 * kDays>, kDays> g{};
  for (int r = 0; r < k; ++r) {
    for (int c = 0; c < k; ++c)
      g[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
          entry(f.row[static_cast<std::size_t>(r)], c);
    g[static_cast<std::size_t>(r)][static_cast<std::size_t>(k + r)] = 1;
  }
  previous = 1;
  for (int s = 0; s < k; ++s) {
    int pivot = s;
    while (pivot < k && g[static_cast<std::size_t>(pivot)][static_cast<std::size_t>(s)] == 0)
      ++pivot;
    if (pivot == k) return false;
    std::swap(g[static_cast<std::size_t>(pivot)], g[static_cast<std::size_t>(s)]);
    const auto top = g[static_cast<std::size_t>(s)];
    for (int r = 0; r < k; ++r) {
      if (r == s) continue;
      auto& row = g[static_cast<std::size_t>(r)];
      for (int c = 0; c < 2 * k; ++c) {
        if (c == s) continue;
        row[static_cast<std::size_t>(c)] =
            (top[static_cast<std::size_t>(s)] * row[static_cast<std::size_t>(c)] -
             row[static_cast<std::size_t>(s)] * top[static_cast<std::size_t>(c)]) /
            previous;
      }
      row[static_cast<std::size_t>(s)] = 0;
    }
    previous = top[static_cast<std::size_t>(s)];
  }
  // Every row's diagonal entry is now the last pivot d (a row's is brought
  // to each new pivot in turn); R is the right half.
  const long d = k == 0 ? 1 : previous;
  if (d < -127 || d > 127) return false;
  f.determinant = static_cast<std::int8_t>(d);
  for (int c = 0; c < k; ++c) {
    for (int r = 0; r < k; ++r) {
      const long v = g[static_cast<std::size_t>(c)][static_cast<std::size_t>(k + r)];
      if (v < -127 || v > 127) return false;
      f.adjugate[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] =
          static_cast<std::int8_t>(v);
    }
  }
  // The inverse checked: R M = d I.
  for (int c = 0; c < k; ++c) {
    for (int c2 = 0; c2 < k; ++c2) {
      long sum = 0;
      for (int r = 0; r < k; ++r)
        sum += f.adjugate[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] *
               entry(f.row[static_cast<std::size_t>(r)], c2);
      if (sum != (c == c2 ? d : 0)) return false;
    }
  }
  return true;
}

// The listed face of these columns of the best assignment's program of
// offDays (2 or 3), or null.
const OnePointFace* onePointFace(int offDays, std::uint64_t columns);

// The column sets as listed, for the tool that extends the list and the tests.
std::span<const std::uint64_t> onePointFaceList(int offDays);

}  // namespace planning::ranked
