/*
 * Sends each page to a printer picked when the page's first line arrives. The choice text is
 * parsed into a kind and a target, from which a device port or a spooler printer is built, and
 * that object receives the page's lines until one with a form feed has gone through.
 */
#include "console/terminal/printer_choice.h"

#include <cerrno>
#include <cstdlib>

#include "console/terminal/cups_printer.h"
#include "console/terminal/printer_port.h"

namespace console {

PrinterChoice parsePrinterChoice(std::string_view text) {
  constexpr std::string_view kCups = "cups";
  if (!text.empty() && text.front() == '/') return {PrinterChoice::Kind::Path, std::string(text)};
  if (text == kCups) return {PrinterChoice::Kind::Cups, ""};
  // The name must have at least one character, so "cups:" alone is Invalid and does not mean the
  // default queue.
  if (text.size() > kCups.size() + 1 && text.substr(0, kCups.size() + 1) == "cups:") {
    return {PrinterChoice::Kind::Cups, std::string(text.substr(kCups.size() + 1))};
  }
  return {PrinterChoice::Kind::Invalid, std::string(text)};
}

ChosenPrinter::ChosenPrinter(std::string builtIn, std::chrono::milliseconds timeout,
                             std::function<void()> onInterrupt, std::string jobTitle)
    : builtIn_(std::move(builtIn)),
      timeout_(timeout),
      onInterrupt_(std::move(onInterrupt)),
      jobTitle_(std::move(jobTitle)) {}

ChosenPrinter::~ChosenPrinter() = default;

std::string ChosenPrinter::reportJobTitle() {
  return std::string(program_invocation_short_name) + " report";
}

std::unique_ptr<Printer> ChosenPrinter::choose() const {
  const char* set = std::getenv(kVariable);
  const bool fromEnvironment = set != nullptr && *set != '\0';
  const std::string text = fromEnvironment ? set : builtIn_;
  const PrinterChoice choice = parsePrinterChoice(text);
  switch (choice.kind) {
    case PrinterChoice::Kind::Path:
      return std::make_unique<PrinterPort>(choice.target, timeout_, onInterrupt_);
    case PrinterChoice::Kind::Cups:
      // The spooler gets its own time-out; timeout_ applies to the port alone.
      return std::make_unique<CupsPrinter>(choice.target, jobTitle_, CupsPrinter::kTimeout,
                                           onInterrupt_);
    case PrinterChoice::Kind::Invalid:
      break;
  }
  // Thrown before page_ is set, so the next line reads the choice again.
  throw PrinterFault("\"" + text + "\"",
                     (fromEnvironment ? std::string(" (") + kVariable + ")" : std::string()) +
                         " is not " + kPrinterForms);
}

void ChosenPrinter::printLine(std::string_view cp437) {
  if (!page_) page_ = choose();
  page_->printLine(cp437);
  // Reached only when the line went out without an exception. After a fault page_ stays, and the
  // retry meets the same printer with the lines it has collected.
  if (cp437.find('\f') != std::string_view::npos) page_.reset();
}

}  // namespace console
