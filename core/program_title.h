#pragma once

#include <string>
#include <string_view>

// The program's name and version as the title bar shows them: "  ", the
// name, " \xFE Version " and the version, padded with blanks to a whole
// screen row.
std::string titleBar(std::string_view name);

// The same for the heading of the printed report: the name, " : Version " and
// the version.
std::string reportTitle(std::string_view name);
