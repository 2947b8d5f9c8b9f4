/*
 * Builds the whole page in one string before anything is printed, then hands it over without the
 * line feeds. A fault therefore repeats one line and never the building.
 */
#include "output/print_report.h"

#include <string>
#include <string_view>

#include "output/printer_fault_recovery.h"
#include "output/report.h"
#include "output/report_page.h"

void printReport(console::Console& console, const CalcState& state, const Variant& variant) {
  std::string text;
  ReportPage page(text);
  writeReport(page, state, variant);
  const std::string_view all = text;
  for (std::size_t at = 0; at < all.size();) {
    const std::size_t end = all.find('\n', at);
    const std::string_view line = all.substr(at, end - at);
    for (;;) {
      try {
        console.printer().printLine(line);
        break;
      } catch (const console::PrinterFault& fault) {
        recoverPrinterFault(console, fault);
      }
    }
    // Every page line ends in a line feed, so end is never npos, which would wrap at to 0.
    at = end + 1;
  }
}
