#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace console {

// A line that the printer did not take: it could not be reached, a write
// failed, or it took nothing for too long. It names the printer and says
// what happened apart, so that a message with little room can shorten the
// name alone: what() is "printer ", the name and what happened, which
// follows the name at once (" not reachable: ...", ": no default ...").
class PrinterFault : public std::runtime_error {
 public:
  // A fault that names no printer: what() is the text alone.
  explicit PrinterFault(const std::string& what) : std::runtime_error(what), happened_(what) {}
  PrinterFault(const std::string& printerName, const std::string& happened)
      : std::runtime_error("printer " + printerName + happened),
        printerName_(printerName),
        happened_(happened) {}

  // The printer's name as the user gave it (a path, "cups:NAME", a choice in
  // quotes); empty when the fault names no printer.
  const std::string& printerName() const { return printerName_; }
  const std::string& happened() const { return happened_; }

 private:
  std::string printerName_;
  std::string happened_;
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
