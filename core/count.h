#pragma once

#include <cstdint>

// Every count of a pass (runs, extras, totals, pattern counts, percentages and
// the codes of the exchange rows) is a whole number well below 2^24.
using Count = std::int32_t;
