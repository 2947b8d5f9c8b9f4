/*
 * Words the note for a week with more operator names than roster positions.
 */
#include "batch/formats/operator_names.h"

namespace batch {

std::string extraNamesNote(std::span<const std::string> names, std::size_t positions) {
  if (names.size() <= positions || positions == 0) return {};
  // Five names for three positions give "5 operators are named for 3 positions: the last 2 stand
  // on none".
  const std::size_t extra = names.size() - positions;
  return std::to_string(names.size()) + " operators are named for " + std::to_string(positions) +
         (positions == 1 ? " position" : " positions") + ": the last " +
         (extra == 1 ? std::string("one stands") : std::to_string(extra) + " stand") + " on none";
}

}  // namespace batch
