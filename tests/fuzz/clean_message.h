#pragma once

#include <string>
#include <string_view>

namespace fuzz {

// What is wrong with a message as standard error shows it, if anything: it
// is to be printable (no C0 or C1 control, no DEL) and short: a few lines
// of a terminal at most (the longest says which day names a header may
// use), whatever the input.
inline std::string uncleanMessage(std::string_view what) {
  if (what.empty() || what.size() > 640)
    return "a message of " + std::to_string(what.size()) + " bytes";
  for (std::size_t i = 0; i < what.size(); ++i) {
    const auto c = static_cast<unsigned char>(what[i]);
    const bool c1 =
        c == 0xc2 && i + 1 < what.size() && static_cast<unsigned char>(what[i + 1]) < 0xa0;
    if (c < 0x20 || c == 0x7f || c1) {
      return "a control character in a message after: " + std::string(what.substr(0, i));
    }
  }
  return {};
}

}  // namespace fuzz
