#pragma once

#include <optional>

#include "console/key.h"
#include "console/printer.h"
#include "console/screen.h"

namespace console {

// Ctrl-Break: raised by a key read or a printer write when the user pressed the
// interrupt key. It is no fault: nothing but the program's entry catches it,
// which ends the program at once (see Console::writeBreak).
struct BreakRequested {};

// The platform the programs run on: the text screen, the keyboard, the beep
// and the printer. The screen is the model; a backend shows it.
class Console {
 public:
  virtual ~Console() = default;

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  // Takes one key that is already waiting, or gives nothing at once: it never
  // waits.
  virtual std::optional<Key> pollKey() = 0;
  // Waits for one key and takes it without showing it; a key already waiting
  // is taken at once.
  virtual Key waitKey() = 0;
  virtual void beep() = 0;
  virtual Printer& printer() = 0;

  // Ends on Ctrl-Break: "*Break*" at the cursor, shown at once.
  void writeBreak() {
    screen_.write("*Break*");
    show();
  }
  // Brings the shown screen up to date with the model.
  virtual void show() {}

 private:
  Screen screen_;
};

}  // namespace console
