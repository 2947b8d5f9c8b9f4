#pragma once

#include "console/console.h"

// What the user sees when the printer did not take a report line: a beep, the
// reason (what the printer or the spooler said, with the printer's name) on
// row 21 and the printer message on row 20 in black on red, then, once a key
// has been pressed, an empty bar on row 20 in the same colours and row 21
// blank again. The caller then prints the failed line again. The colours are
// left at black on red, the cursor at row 21, column 1. The reason always
// fits row 21: a printer's name too long for it is shortened in its middle
// to "..." (code page 437 has no ellipsis). Ctrl-Break while waiting for the
// key passes through as console::BreakRequested, once row 21 is blank again,
// so that "*Break*" at the cursor stands on a clean row.
void recoverPrinterFault(console::Console& console, const console::PrinterFault& fault);
