#pragma once

#include "console/screen.h"

struct CalcState;
struct Variant;

// The entry screen, and the centring of a text on a screen row.
namespace shell {

// Title bar, the double-line frame with its boxes, the maker's notice and the
// seven day labels, on a cleared screen. Leaves the colours at light green on
// black for the entry fields.
void drawEntryScreen(console::Screen& screen, const CalcState& state, const Variant& variant);

// The column where a text of this width starts when centred on a screen
// row, the odd blank going to the left.
int centredColumn(int width);

}  // namespace shell
