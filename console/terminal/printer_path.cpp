#include "console/terminal/printer_path.h"

#ifndef ROTAPLAN_PRINTER_PATH
#error "ROTAPLAN_PRINTER_PATH must name the printer path"
#endif

namespace console {

const char* configuredPrinterPath() {
  return ROTAPLAN_PRINTER_PATH;
}

}  // namespace console
