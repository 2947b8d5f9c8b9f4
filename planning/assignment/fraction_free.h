#pragma once

// The arithmetic both exact simplex methods share: the one of the best
// assignment's second step (second_step_simplex.cpp), which keeps only the
// artificials' columns of a tableau of eight 0/1 equations, and the general
// one of the pattern programs (exact_simplex.cpp), which keeps the whole
// tableau. Both hold whole numbers in doubles and pivot fraction-free
// (Bareiss): every entry is D times its value, D the determinant of the basis
// (above 0: every pivot is), and each pivot forms
//   (scale * entry - factor * pivotEntry) / D
// with scale the pivot (D for the pivot row itself, whose factor is then 0),
// factor the entering column's entry in the entry's row and pivotEntry the
// pivot row's in its column. The division is exact: the quotient is an entry
// of the next tableau, a whole number. Each method bounds its own entries
// (the bound of the second step sits on its pivot, that of the pattern
// programs on ExactSimplex::boundEntries); what both need of them is below.

namespace planning {

// The whole number nearest to v, for |v| < 2^51. v + 1.5 * 2^52 then lies in
// (2^52, 2^53), where a double holds whole numbers only, one apart, so the sum
// rounds to the whole number nearest to it (IEEE arithmetic as the compiler
// keeps it without -ffast-math) and taking 1.5 * 2^52 away again is exact. At
// 2^51 and above the sum reaches 2^53, where doubles are two apart.
inline double nearestWhole(double v) {
  constexpr double kShift = 6755399441055744.0;  // 1.5 * 2^52
  return (v + kShift) - kShift;
}

// The exact quotient of a pivot's product, scale * entry - factor *
// pivotEntry, by the old D (det >= 2), from the inverse 1 / det as a double.
// The caller keeps the product a whole number below 2^52 in size, so that it
// is exact in a double, and forms it without a division while D is 1 (the
// first pivot, and any after a pivot of 1). With det >= 2 the quotient q is
// below 2^51; the product with the inverse carries two roundings, each off by
// at most 2^-53 of its size, so it is off from q by at most
// q * 2^-52 * (1 + 2^-54) < 1/2, and nearestWhole gives q back. (With
// det = 1 the inverse is 1 and the product below 2^51 comes back as it is.)
inline double exactQuotient(double product, double inverse) {
  return nearestWhole(product * inverse);
}

}  // namespace planning
