#include "shell/run_again_menu.h"

#include <string>

#include "core/calc_state.h"

namespace {

constexpr char kErrorPrompt[] =
    "  Press R to run again or any other key to return to system                     ";
constexpr char kResultsPrompt[] =
    "  Press R to run again, P to print, or any other key to return to system        ";
static_assert(sizeof(kErrorPrompt) == 81 && sizeof(kResultsPrompt) == 81);

}  // namespace

MenuChoice runAgainMenu(console::Console& console, const CalcState& state) {
  console::Screen& screen = console.screen();
  screen.setColours(0, 12);
  screen.moveTo(20, 1);
  screen.writeLine(state.menuMode == MenuMode::Results ? kResultsPrompt : kErrorPrompt);

  const console::Key key = console.waitKey();
  if (key.ch == 'R' || key.ch == 'r') {
    screen.setColours(15, 0);
    return MenuChoice::RunAgain;
  }
  if ((key.ch == 'P' || key.ch == 'p') && state.menuMode == MenuMode::Results) {
    return MenuChoice::Print;
  }
  screen.setColours(0, 0);
  screen.moveTo(20, 1);
  screen.write(std::string(80, ' '));
  screen.moveTo(20, 1);
  screen.setColours(15, 0);
  return MenuChoice::End;
}
