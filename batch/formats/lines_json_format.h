#pragma once

#include "batch/formats/format.h"

// The roster lines of each week as one JSON object on one line: source,
// label, days, and lines, one seven-letter string per line, a letter per day
// Mo to Su: "O" for a day off, "W" for a work day ("OOWWWWO": Mo, Tu and Su
// off).
namespace batch {

extern const Format kLinesJsonFormat;

}  // namespace batch
