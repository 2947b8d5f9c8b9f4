#pragma once

#include <string_view>

#include "batch/best_assignment.h"
#include "batch/nearest_weeks.h"
#include "batch/pattern_names.h"
#include "batch/week_source.h"
#include "core/week.h"

struct CalcState;
struct Variant;

// One variant's answer for a week: the worked-out state, the best assignment
// with --best and the explanation with --explain. A week that the variant
// refuses (over its weekly limit, when both variants are compared) has no
// state and says why in refused.
struct VariantAnswer {
  const Variant* variant = nullptr;
  const PatternNames* names = nullptr;
  const CalcState* state = nullptr;
  const BestAssignment* best = nullptr;
  const Explanation* explain = nullptr;
  std::string_view refused;
};
