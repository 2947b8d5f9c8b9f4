#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace fuzz {

// Reads bytes as an input file of rotaplan (its records, the header of its
// first row, the week of every record) and gives the broken rule, if any
// (empty when every rule holds). The first byte chooses the separator: 0
// none given (found from the file), 1 ',', 2 ';', 3 tab. The rules: no
// crash; records in the order of their lines, none longer than the longest
// line; a header whose columns are apart and within its width; a week of
// counts within the day range and a label within the label's rules; a
// message or fault of printable text of bounded length; a week line read as
// the week-line reader reads it; whole lines taken a few at a time (the
// first byte's other bits say how many) and cut into records in memory give
// the records read one by one, in the same forms, with the same numbers,
// faults and warnings; and so do reads that end every few bytes (as many
// again), one by one and as whole lines.
std::string sheetViolation(std::span<const std::uint8_t> bytes);

}  // namespace fuzz
