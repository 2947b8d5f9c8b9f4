#pragma once

#include <termios.h>

#include <string_view>

namespace console::signal_flags {

// The signals the terminal backend and the printer port answer. Each handler
// only sets a flag and wakes the backend through a pipe; the work is done by
// the key reads and the printer writes. No handler restarts an interrupted
// call, so a write that waits on the printer returns when a signal comes.

// Ctrl-C (SIGINT), the printer's time-out clock (SIGALRM); SIGPIPE ignored,
// so a printer path that loses its reader fails the write instead.
void catchPrinterSignals();
// All of the above, and the terminal's: SIGWINCH, SIGTSTP, SIGCONT, the
// signals that end the program (see endingSignal) and the crash signals
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT), which rescue the terminal and
// then take their course as before. Must come before the terminal library
// starts, so that it leaves these signals alone.
void catchTerminalSignals();
// Puts back what was in force before the catch functions, and closes the
// wake pipe.
void releaseSignals();

// The read end of the wake pipe: readable once a signal came; drain() empties it.
int wakeFd();
void drain();

// Each take function answers whether the signal came since the last take.
bool takeBreak();
bool takeResize();
bool takeSuspend();
bool takeContinue();
// The number of the signal that ends the program (SIGHUP, SIGTERM, SIGQUIT,
// SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGPWR), 0 while
// none came. It stays set. Once one came the program has a second to end: if
// it is still running then (its output waits on a terminal that takes
// nothing, say), the terminal is rescued and the process exits with 128 plus
// the signal's number.
int endingSignal();
// How long the program has after an ending signal.
inline constexpr int kEndingGraceMs = 1000;

// What the terminal needs to be usable again when no ordinary code can run
// (a crash, or the end of the grace time): the modes to put back, a
// descriptor of the terminal whose writes never wait, and the bytes that show
// the cursor and reset the colours (at most 64 are kept). Taken as copies;
// the descriptor is closed by forgetRescue.
void keepRescue(int fd, const termios& modes, std::string_view bytes);
void forgetRescue();
// Puts the kept modes back and sends the kept bytes, with async-signal-safe
// calls only. Does nothing when nothing is kept.
void rescueTerminal();

// Stops the program as the suspend key asked, and returns when it goes on
// (the suspend handler is put back then).
void stopHere();

}  // namespace console::signal_flags
