#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace console {

// A line that the printer did not take: it could not be reached, a write
// failed, or it took nothing for too long.
class PrinterFault : public std::runtime_error {
 public:
  explicit PrinterFault(const std::string& what) : std::runtime_error(what) {}
};

// The line printer. Every line is sent whole as code page 437 bytes followed by
// CR LF; a line that fails raises PrinterFault, and the next line is sent
// afresh.
class Printer {
 public:
  virtual ~Printer() = default;
  virtual void printLine(std::string_view cp437) = 0;
};

}  // namespace console
