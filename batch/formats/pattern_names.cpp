#include "batch/formats/pattern_names.h"

#include "core/pattern_codes.h"
#include "output/count_form.h"
#include "output/variant.h"

namespace batch {

PatternNames patternNames(const CalcState& state, const Variant& variant) {
  PatternNames names{pattern_codes::all(variant.engine.offDaysPerRun), {}};
  for (int code : names.codes) names.texts.push_back(patternText(state, variant, code));
  return names;
}

}  // namespace batch
