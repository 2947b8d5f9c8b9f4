#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "console/printer.h"

namespace console {

// Which printer a text names: an absolute path (a printer device, or an
// existing file the page is appended to), "cups" (the spooler's default
// queue), "cups:NAME" (that queue), or none of these.
struct PrinterChoice {
  enum class Kind { Path, Cups, Invalid };
  Kind kind;
  std::string target;  // the path, or the queue's name (empty: the default queue)
};
PrinterChoice parsePrinterChoice(std::string_view text);

// The forms a printer choice takes, for messages.
inline constexpr const char* kPrinterForms = "an absolute path, cups or cups:NAME";

// The printer the report goes to, chosen afresh for every page from the
// environment variable ROTAPLAN_PRINTER or, when it is unset or empty, the
// program's built-in choice. A choice of none of the accepted forms makes
// every line fail with a PrinterFault that names them. The printer chosen for
// a page stays until the page's form-feed line is out, through faults and
// retries, so a spooler's queue gets the whole page again on a retry.
class ChosenPrinter : public Printer {
 public:
  static constexpr const char* kVariable = "ROTAPLAN_PRINTER";

  // `timeout` is the printer port's (see PrinterPort); `onInterrupt` runs
  // while a printer keeps the program waiting; the spooler's jobs are titled
  // `jobTitle`, by default the program's name and "report" ("rotaplan4
  // report").
  ChosenPrinter(std::string builtIn, std::chrono::milliseconds timeout,
                std::function<void()> onInterrupt = {}, std::string jobTitle = reportJobTitle());
  ~ChosenPrinter() override;

  // The program's name and "report".
  static std::string reportJobTitle();

  void printLine(std::string_view cp437) override;

 private:
  std::unique_ptr<Printer> choose() const;

  std::string builtIn_;
  std::chrono::milliseconds timeout_;
  std::function<void()> onInterrupt_;
  std::string jobTitle_;
  std::unique_ptr<Printer> page_;  // the printer of the page being printed
};

}  // namespace console
