/*
 * Pairs the pattern codes of a variant with their texts and looks a text up by its code.
 */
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

const std::string& PatternNames::textOf(int code) const {
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (codes[i] == code) return texts[i];
  }
  // Static because the function returns a reference, which must outlive the call for an unknown
  // code too.
  static const std::string none;
  return none;
}

}  // namespace batch
