#pragma once

#include "console/console.h"
#include "core/count.h"

// The entry field of one day's count.
namespace shell {

// Reads one day's count: up to four digits in a five-cell field at (row, col)
// with a block cursor, edited with Backspace and finished with Enter. Keys
// already waiting when the field starts are discarded, and only those; every
// key the field does not take is answered with a beep. Gives back 0..9999.
Count readDayCount(console::Console& console, int row, int col);

}  // namespace shell
