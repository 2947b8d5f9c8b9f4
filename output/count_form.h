#pragma once

#include <string>
#include <string_view>

#include "core/count.h"

struct CalcState;
struct Variant;

// The one way a count is written on the screen and the printer: a sign
// character (blank, or "-" for a negative value), the decimal digits without
// leading zeros, and one blank. 42 gives " 42 ".
std::string countForm(Count value);
// The same appended to out, in place.
void appendCountForm(std::string& out, Count value);

// The day names of a pattern code's digits joined by "/": 137 gives
// "Mo/We/Su" in a variant with three days off, 17 gives "Mo/Su" with two.
std::string patternText(const CalcState& state, const Variant& variant, int code);
// The same appended to out, in place.
void appendPatternText(std::string& out, const CalcState& state, const Variant& variant, int code);

// The pattern text, ":" and the pattern's count: "Mo/We/Su: 5 ".
std::string patternEntry(const CalcState& state, const Variant& variant, int code);
void appendPatternEntry(std::string& out, const CalcState& state, const Variant& variant, int code);

// A split line: the label, the count, "(", the percentage and "%)":
// "2-1 split days off: 2 ( 20 %)".
std::string splitEntry(std::string_view label, Count count, Count percent);
void appendSplitEntry(std::string& out, std::string_view label, Count count, Count percent);

// The day's name, ":" and the value: "Tu: 1 ".
std::string dayEntry(const CalcState& state, int day, Count value);
void appendDayEntry(std::string& out, const CalcState& state, int day, Count value);
