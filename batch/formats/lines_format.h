#pragma once

#include "batch/formats/format.h"

// The roster lines of the weeks as comma-separated values: a header line,
// then one row per full-week run: source, label, line (1, 2, ... within the
// week), and for each day Mo to Su "OFF" or "ON".
namespace batch {

extern const Format kLinesFormat;

}  // namespace batch
