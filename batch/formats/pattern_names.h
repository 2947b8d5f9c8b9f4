#pragma once

#include <span>
#include <string>
#include <vector>

struct CalcState;
struct Variant;

namespace batch {

// The patterns of a variant with their texts ("Mo/Tu/We"), in ascending code
// order, worked out once from the day names of a loaded state.
struct PatternNames {
  std::span<const int> codes;
  std::vector<std::string> texts;  // texts[i] belongs to codes[i]
};

PatternNames patternNames(const CalcState& state, const Variant& variant);

}  // namespace batch
