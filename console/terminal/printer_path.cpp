#include "console/terminal/printer_path.h"

// Generated for each terminal library from its printer, byte by byte.
#include "console/terminal/printer_default.h"

namespace console {

const char* configuredPrinter() {
  return kBuiltInPrinter;
}

}  // namespace console
