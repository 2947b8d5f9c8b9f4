#pragma once

#include "batch/pattern_names.h"
#include "batch/week_source.h"
#include "output/variant.h"
#include "planning/week/week_answer.h"

// One variant's answer as the formats write it: the planner's answer, the
// variant whose texts name its figures, and the names of its patterns.
struct VariantAnswer {
  const planning::WeekAnswer& answer;
  const Variant& variant;
  const PatternNames& names;
};
