/*
 * Shows the prompt bar, waits for one key and turns it into the choice handed back to the caller.
 * The menu mode left in the calculation state decides which prompt appears and whether the print
 * key counts.
 */
#include "shell/run_again_menu.h"

#include <string>

#include "core/calc_state.h"
#include "output/screen_geometry.h"

namespace shell {

namespace {

using console::Colour;
using screen_geometry::kPromptRow;

constexpr char kErrorPrompt[] =
    "  Press R to run again or any other key to return to system                     ";
constexpr char kResultsPrompt[] =
    "  Press R to run again, P to print, or any other key to return to system        ";
// Each prompt must fill its row exactly; the extra 1 is the terminating null of the literal.
static_assert(sizeof(kErrorPrompt) == console::Screen::kCols + 1 &&
              sizeof(kResultsPrompt) == console::Screen::kCols + 1);

}  // namespace

MenuChoice runAgainMenu(console::Console& console, const CalcState& state) {
  console::Screen& screen = console.screen();
  screen.setColours(Colour::Black, Colour::LightRed);
  screen.moveTo(kPromptRow, 1);
  screen.writeLine(state.menuMode == MenuMode::Results ? kResultsPrompt : kErrorPrompt);

  const console::Key key = console.waitKey();
  if (key.ch == 'R' || key.ch == 'r') {
    screen.setColours(Colour::BrightWhite, Colour::Black);
    return MenuChoice::RunAgain;
  }
  // After an error P fails this test and ends the program like any other key.
  if ((key.ch == 'P' || key.ch == 'p') && state.menuMode == MenuMode::Results) {
    return MenuChoice::Print;
  }
  // Blanks on black wipe the coloured bar before the normal colours return.
  screen.setColours(Colour::Black, Colour::Black);
  screen.moveTo(kPromptRow, 1);
  screen.write(std::string(console::Screen::kCols, ' '));
  screen.moveTo(kPromptRow, 1);
  screen.setColours(Colour::BrightWhite, Colour::Black);
  return MenuChoice::End;
}

}  // namespace shell
