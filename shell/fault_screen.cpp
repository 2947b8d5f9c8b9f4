/*
 * Marks an abandoned pass both on the screen and in the state; only the foreground colour changes,
 * and the rest of the screen stays as it was.
 */
#include "shell/fault_screen.h"

#include "core/calc_state.h"
#include "output/screen_geometry.h"

namespace shell {

void showFaultScreen(console::Console& console, CalcState& state) {
  console::Screen& screen = console.screen();
  screen.setForeground(console::Colour::LightRed);
  console.beep();
  screen.moveTo(screen_geometry::kLowerBoxRow, screen_geometry::kLeftTextCol);
  screen.writeLine("Error");
  state.menuMode = MenuMode::Error;
}

}  // namespace shell
