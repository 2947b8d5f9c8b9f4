#pragma once

#include "console/console.h"

struct CalcState;
struct Variant;

// Prints the page of the pass (see writeReport) line by line on the console's
// printer. A line the printer does not take goes through recoverPrinterFault
// with the fault's reason and is printed again from its start, as often as it
// fails, so the page is always complete and in order. Only Ctrl-Break (console::BreakRequested)
// leaves the printing early; it passes through untouched.
void printReport(console::Console& console, const CalcState& state, const Variant& variant);
