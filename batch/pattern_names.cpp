/*
 * Pairs each pattern code of the variant with its text, at the same index in both lists.
 */
#include "batch/pattern_names.h"

#include "core/pattern_codes.h"
#include "core/variant.h"
#include "output/count_form.h"

PatternNames patternNames(const CalcState& state, const Variant& variant) {
  PatternNames names{pattern_codes::all(variant.offDaysPerRun), {}};
  for (int code : names.codes) names.texts.push_back(patternText(state, variant, code));
  return names;
}
