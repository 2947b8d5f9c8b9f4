#pragma once

namespace console {

// The printer path the program was built with (the ROTAPLAN_PRINTER cache
// variable, by default the first parallel port).
const char* configuredPrinterPath();

}  // namespace console
