#pragma once

#include "batch/formats/pattern_names.h"
#include "batch/formats/week_source.h"
#include "output/variant.h"
#include "planning/week/week_answer.h"

// One variant's answer as the formats take it.
namespace batch {

// One variant's answer as the formats write it: the planner's answer, the
// variant whose texts name its figures, and the names of its patterns.
struct VariantAnswer {
  const planning::WeekAnswer& answer;
  const Variant& variant;
  const PatternNames& names;
};

}  // namespace batch
