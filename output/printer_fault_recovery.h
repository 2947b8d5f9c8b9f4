#pragma once

#include "console/console.h"

// What the user sees when the printer did not take a report line: a beep and
// the printer message on row 20 in black on red, then, once a key has been
// pressed, an empty bar on row 20 in the same colours. The caller then prints
// the failed line again. The colours are left at black on red. Ctrl-Break
// while waiting for the key passes through as console::BreakRequested.
void recoverPrinterFault(console::Console& console);
