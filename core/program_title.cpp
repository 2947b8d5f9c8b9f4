/*
 * Builds the two headings from a name and kVersion; only the title bar has a fixed width.
 */
#include "core/program_title.h"

#include "console/screen.h"
#include "core/version.h"

std::string titleBar(std::string_view name) {
  std::string bar = "  " + std::string(name) + " \xFE Version " + std::string(kVersion);
  // Pads a short bar and cuts one longer than the row.
  bar.resize(console::Screen::kCols, ' ');
  return bar;
}

std::string reportTitle(std::string_view name) {
  return std::string(name) + " : Version " + std::string(kVersion);
}
