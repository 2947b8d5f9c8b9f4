/*
 * Runs the interactive passes on the terminal with rotaplan5Variant's row.
 */
#include "console/terminal/run_on_terminal.h"
#include "engine5/variant.h"
#include "shell/pass_loop.h"

int main() {
  return console::runOnTerminal(
      [](console::Console& console) { runPasses(console, rotaplan5Variant()); });
}
