#pragma once

namespace console {

// The printer the program was built with (the ROTAPLAN_PRINTER cache
// variable, by default "cups"), in the forms of parsePrinterChoice.
const char* configuredPrinter();

}  // namespace console
