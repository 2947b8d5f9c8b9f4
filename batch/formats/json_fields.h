#pragma once

#include <string>
#include <string_view>

#include "batch/text/number_text.h"
#include "core/week.h"

// The pieces of the JSON records that the formats write in place: the fields
// of an object after its first, `,"key":` and `,"key":count`, and a week's
// seven counts as an array.
namespace batch {

inline void appendJsonKey(std::string& out, std::string_view key) {
  out += ",\"";
  out += key;
  out += "\":";
}

inline void appendJsonValue(std::string& out, std::string_view key, Count value) {
  appendJsonKey(out, key);
  appendNumber(out, value);
}

// `[6,6,6,6,6,6,6]`, Monday first.
inline void appendJsonWeek(std::string& out, const Week& days) {
  out += '[';
  for (std::size_t d = 0; d < days.size(); ++d) {
    if (d > 0) out += ',';
    appendNumber(out, days[d]);
  }
  out += ']';
}

}  // namespace batch
