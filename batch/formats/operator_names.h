#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// The operators' names (--operators): who stands on each position of a
// depot's roster at the first week of the calendars.
namespace batch {

// The names of a run, by depot. A depot's names are those given under its
// label; the names given before any label are those of every week whose
// label has none of its own (a run of one depot needs no label). Name i is
// the operator on position i + 1 in the first week, the one who starts on
// line i + 1 of the cycle; a position beyond the names given is vacant.
struct OperatorNames {
  struct Depot {
    std::string label;
    std::vector<std::string> names;
  };

  bool given = false;  // --operators was given: a position without a name is vacant
  std::vector<std::string> unlabelled;
  std::vector<Depot> depots;

  // The names of the positions of the week labelled so, in position order.
  std::span<const std::string> of(std::string_view label) const {
    for (const Depot& depot : depots) {
      if (depot.label == label) return depot.names;
    }
    return unlabelled;
  }
};

// What a position shows without a name when names are given.
inline constexpr std::string_view kVacant = "vacant";

// The operator of a position (from 0) as a format writes it: the name, or
// kVacant past the names given, or nothing when no names were given.
inline std::string_view operatorOf(const OperatorNames& operators,
                                   std::span<const std::string> names, std::size_t position) {
  if (position < names.size()) return names[position];
  return operators.given ? kVacant : std::string_view();
}

// What a week of n positions has to say of its names: when more are given
// than it has positions, how many and that the rest stand on none; empty
// otherwise, and for a week without lines, which has no roster to staff.
std::string extraNamesNote(std::span<const std::string> names, std::size_t positions);

}  // namespace batch
