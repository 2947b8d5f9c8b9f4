#pragma once

#include <array>

#include "core/count.h"

struct CalcState;
struct EngineFacts;

// The seven counts of a week as the planner types them, Monday to Sunday.
using Week = std::array<Count, 7>;

// The most runs a day of a week may need: four digits.
inline constexpr Count kDayRunsMax = 9999;

// The start of a pass: the state cleared, then the day names and the engine's
// exchange rows read from the built-in text.
void startPass(CalcState& state, const EngineFacts& engine);

// Types the week into a state prepared for a pass, as the shell does once the
// seventh day is in: each day's count, the weekly total, and the work total the
// engine starts from.
void enterWeek(CalcState& state, const Week& week);
