#pragma once

#include <stdexcept>
#include <string>

// A fault of a pass: an index outside a dimensioned range, days-off slots that
// cannot be obtained, or running out of built-in items. It abandons the pass and
// is caught by the pass's fault handler, which shows "Error" and the menu.
class Fault : public std::runtime_error {
 public:
  explicit Fault(const std::string& what) : std::runtime_error(what) {}
};
