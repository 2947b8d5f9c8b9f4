#pragma once

namespace console::signal_flags {

// The signals the terminal backend and the printer port answer. Each handler
// only sets a flag and wakes the backend through a pipe; the work is done by
// the key reads and the printer writes. No handler restarts an interrupted
// call, so a write that waits on the printer returns when a signal comes.

// Ctrl-C (SIGINT), the printer's time-out clock (SIGALRM); SIGPIPE ignored,
// so a printer path that loses its reader fails the write instead.
void catchPrinterSignals();
// All of the above, and the terminal's: SIGWINCH, SIGTSTP, SIGCONT, SIGHUP,
// SIGTERM, SIGQUIT. Must come before the terminal library starts, so that
// it leaves these signals alone.
void catchTerminalSignals();
// Puts back what was in force before the catch functions.
void releaseSignals();

// The read end of the wake pipe: readable once a signal came; drain() empties it.
int wakeFd();
void drain();

// Each take function answers whether the signal came since the last take.
bool takeBreak();
bool takeResize();
bool takeSuspend();
bool takeContinue();
// The number of the signal that ends the program (SIGHUP, SIGTERM or SIGQUIT),
// 0 while none came. It stays set.
int endingSignal();

// Stops the program as the suspend key asked, and returns when it goes on
// (the suspend handler is put back then).
void stopHere();

}  // namespace console::signal_flags
