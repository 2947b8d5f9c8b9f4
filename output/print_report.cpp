#include "output/print_report.h"

#include <string>

#include "output/printer_fault_recovery.h"
#include "output/report.h"

void printReport(console::Console& console, const CalcState& state, const Variant& variant) {
  for (const std::string& line : reportLines(state, variant)) {
    for (;;) {
      try {
        console.printer().printLine(line);
        break;
      } catch (const console::PrinterFault& fault) {
        recoverPrinterFault(console, fault);
      }
    }
  }
}
