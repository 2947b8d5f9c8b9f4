#include "shell/fault_screen.h"

#include "core/calc_state.h"

void showFaultScreen(console::Console& console, CalcState& state) {
  console::Screen& screen = console.screen();
  screen.setForeground(12);
  console.beep();
  screen.moveTo(10, 3);
  screen.writeLine("Error");
  state.menuMode = MenuMode::Error;
}
