#pragma once

#include <span>
#include <string_view>

#include "batch/formats/format.h"

// Every format of the output in one table, in the order --help lists them;
// adding a format is a file of its own in this room and one entry here.
namespace batch {

std::span<const Format* const> formats();

// The format of a run without --format: the printed report.
const Format& defaultFormat();

// The format that --format names so, or null.
const Format* formatNamed(std::string_view name);

}  // namespace batch
