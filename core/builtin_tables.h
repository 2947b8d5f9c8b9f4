#pragma once

#include <string_view>

struct CalcState;
struct EngineFacts;

// The first line of the built-in text: the seven day names.
inline constexpr std::string_view kDayNameLine = " Mo,Tu,We,Th,Fr,Sa,Su";

// Reads the seven day names into DayName 1..7, then the engine's exchange rows
// into exchangeTable rows 1..exchangeRowCount, columns 1..4, from the built-in
// text (the day-name line followed by the engine's exchange rows), starting at
// the state's read position. Running out of items is a Fault.
void loadBuiltInTables(CalcState& state, const EngineFacts& engine);
