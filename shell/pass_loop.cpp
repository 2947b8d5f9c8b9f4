/*
 * Repeats passes of the interactive program until the menu ends them. A pass clears the state,
 * takes in a week, calculates and shows the results; whether it finishes, overflows or faults, the
 * same menu follows.
 */
#include "shell/pass_loop.h"

#include <exception>

#include "core/builtin_tables.h"
#include "core/calc_state.h"
#include "output/print_report.h"
#include "output/results_screen.h"
#include "output/variant.h"
#include "shell/entry_screen.h"
#include "shell/fault_screen.h"
#include "shell/run_again_menu.h"
#include "shell/week_check.h"

namespace shell {

namespace {

// One pass up to the menu. Faults escape to the handler of runPasses.
void runPass(console::Console& console, CalcState& state, const Variant& variant) {
  console::Screen& screen = console.screen();
  state.clear();
  screen.clear();
  // Comes after the clear, which would undo it, and before the entry screen, which shows the day
  // names.
  loadBuiltInTables(state, variant.engine);
  drawEntryScreen(screen, state, variant);
  // An overflow is no exception: the pass ends without results or the fault screen.
  if (collectWeek(console, state, variant) == WeekOutcome::Overflow) return;
  variant.calculate(state);
  showResults(screen, state, variant);
}

}  // namespace

void runPasses(console::Console& console, const Variant& variant) {
  CalcState state(variant.engine);
  for (;;) {
    try {
      runPass(console, state, variant);
    } catch (const std::exception&) {
      showFaultScreen(console, state);
    }
    for (;;) {
      // Printing comes back to this menu with the state unchanged by a new pass; only RunAgain
      // leaves the inner loop.
      const MenuChoice choice = runAgainMenu(console, state);
      if (choice == MenuChoice::End) return;
      if (choice == MenuChoice::RunAgain) break;
      printReport(console, state, variant);
    }
  }
}

}  // namespace shell
