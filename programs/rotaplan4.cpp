/*
 * Starts an interactive program with the row of rotaplan4Variant, but only when answerCommandLine
 * gives no status; a status given ends the program before the terminal is touched.
 */
#include <cstdio>
#include <span>

#include "console/terminal/run_on_terminal.h"
#include "programs/interactive_command_line.h"
#include "programs/variants.h"
#include "shell/pass_loop.h"

int main(int argc, char** argv) {
  const std::span<const char* const> args(argv + 1, static_cast<std::size_t>(argc - 1));
  if (const auto status = answerCommandLine(args, "rotaplan4", stdout, stderr)) return *status;
  return console::runOnTerminal(
      [](console::Console& console) { shell::runPasses(console, rotaplan4Variant()); });
}
