#pragma once

#include "console/screen.h"

struct CalcState;
struct Variant;

// Draws the outcome of a pass into the free boxes of the entry screen: the
// weekly total, the runs by days-off pattern, the total runs with the two
// split lines, and the extras per day with their total. Only the cells of
// these items change and only the foreground colour is set; the colours are
// left at light red on black.
void showResults(console::Screen& screen, const CalcState& state, const Variant& variant);
