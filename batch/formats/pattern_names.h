#pragma once

#include <span>
#include <string>
#include <vector>

struct CalcState;
struct Variant;

// The names of a variant's patterns as the formats write them.
namespace batch {

// The patterns of a variant with their texts ("Mo/Tu/We"), in ascending code
// order, worked out once from the day names of a loaded state.
struct PatternNames {
  std::span<const int> codes;
  std::vector<std::string> texts;  // texts[i] belongs to codes[i]

  // The text of a pattern code; empty for a code that is none of the variant's.
  const std::string& textOf(int code) const;
};

PatternNames patternNames(const CalcState& state, const Variant& variant);

}  // namespace batch
