/*
 * Starts the pass loop with the rotaplan5 row, taking no arguments.
 */
#include "console/run_on_terminal.h"
#include "shell/pass_loop.h"
#include "shell/variants.h"

int main() {
  return console::runOnTerminal(
      [](console::Console& console) { runPasses(console, rotaplan5Variant()); });
}
