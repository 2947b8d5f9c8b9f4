#pragma once

#include <optional>
#include <vector>

#include "planning/rules/labour_rules.h"

// An order of a rotation's lines mended by a local search: starting from
// an order that misses the rules, lines are swapped while the breaks fall
// (junctions the block rules refuse, weekend-off lines missing from the
// windows of the weekend rule), over a bounded number of tries from a
// fixed seed. It only ever finds orders, never proves there is none; what
// it finds is walked by the caller like any order.
//
//   if (auto mended = repairOrder(built, rules)) ... *mended keeps every rule ...

namespace planning {

// An order of the same lines that keeps every rule, when the search finds
// one within its tries. Lines whose own days break a rule are never mended.
std::optional<std::vector<int>> repairOrder(const std::vector<int>& codes,
                                            const LabourRules& rules);

}  // namespace planning
