#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace fuzz {

// Parses arguments from bytes (apart at '\n') as rotaplan's command line
// and gives the broken rule, if any: no crash and no exception but a usage
// error, whose message is printable text of bounded length; options that
// the program can follow (a kind of week, values within their ranges,
// --explain with --best); the same options when parsed again.
std::string optionsViolation(std::span<const std::uint8_t> bytes);

}  // namespace fuzz
