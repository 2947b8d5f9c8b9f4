#pragma once

#include <string>
#include <string_view>

#include "batch/text/number_text.h"

namespace batch {

// The pieces of a JSON object's fields after its first, as the records
// write them in place: `,"key":` and `,"key":count`.

inline void appendJsonKey(std::string& out, std::string_view key) {
  out += ",\"";
  out += key;
  out += "\":";
}

inline void appendJsonValue(std::string& out, std::string_view key, Count value) {
  appendJsonKey(out, key);
  appendNumber(out, value);
}

}  // namespace batch
