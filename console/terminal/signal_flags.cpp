/*
 * Turns asynchronous signals into flags that ordinary code collects later. A handler sets its flag
 * and writes a byte to a pipe, so a caller can wait on wakeFd, drain it and then ask the take
 * functions. The first ending signal also starts a one-shot timer, whose expiry rescues the
 * terminal and exits. Earlier signal actions are saved when first replaced and put back by
 * releaseSignals. keepRescue stores in advance what the crash and grace handlers use, because
 * those can run at any point.
 */
#include "console/terminal/signal_flags.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <initializer_list>

namespace console::signal_flags {
namespace {

volatile std::sig_atomic_t breakFlag = 0;
volatile std::sig_atomic_t resizeFlag = 0;
volatile std::sig_atomic_t suspendFlag = 0;
volatile std::sig_atomic_t continueFlag = 0;
volatile std::sig_atomic_t endingFlag = 0;
int wakePipe[2] = {-1, -1};

constexpr int kEnding[] = {SIGHUP,  SIGTERM, SIGQUIT,   SIGUSR1, SIGUSR2,
                           SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGPWR};
constexpr int kCrash[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// A signal's position here is its index into saved and isSaved, so every signal passed to install
// must be listed.
constexpr int kCaught[] = {SIGINT,  SIGALRM, SIGPIPE, SIGWINCH, SIGTSTP, SIGCONT, SIGHUP,
                           SIGTERM, SIGQUIT, SIGUSR1, SIGUSR2,  SIGXCPU, SIGXFSZ, SIGVTALRM,
                           SIGPROF, SIGPWR,  SIGSEGV, SIGBUS,   SIGFPE,  SIGILL,  SIGABRT};
constexpr int kCaughtCount = sizeof(kCaught) / sizeof(kCaught[0]);
struct sigaction saved[kCaughtCount];
bool isSaved[kCaughtCount] = {};

// The clock that ends the program a grace time after an ending signal, and
// the signal it sends (a real-time one, so that it meets no other use).
timer_t graceTimer{};
bool graceTimerMade = false;
int graceSignal = 0;
struct sigaction savedGrace {};

// The rescue of the terminal.
int rescueFd = -1;
bool rescueKept = false;
termios rescueModes{};
char rescueBytes[64];
std::size_t rescueLength = 0;

int slotOf(int sig) {
  for (int slot = 0; slot < kCaughtCount; ++slot) {
    if (kCaught[slot] == sig) return slot;
  }
  return -1;
}

bool isEnding(int sig) {
  for (int s : kEnding) {
    if (s == sig) return true;
  }
  return false;
}

void wake() {
  if (wakePipe[1] >= 0) {
    const char byte = 0;
    // The pipe does not block, so a handler cannot hang here. When it is full the byte is dropped,
    // which loses nothing: the read end is readable already and the flag is set.
    [[maybe_unused]] const ssize_t n = ::write(wakePipe[1], &byte, 1);
  }
}

void armGrace() {
  if (!graceTimerMade) return;
  // The interval stays zero, so the timer fires once. The split gives whole seconds and the rest
  // in nanoseconds: 1000 ms becomes 1 s and 0 ns, 1500 ms would become 1 s and 500000000 ns.
  itimerspec when{};
  when.it_value.tv_sec = kEndingGraceMs / 1000;
  when.it_value.tv_nsec = static_cast<long>(kEndingGraceMs % 1000) * 1000000L;
  ::timer_settime(graceTimer, 0, &when, nullptr);
}

extern "C" void onSignal(int sig) {
  // The interrupted code may be about to read errno, which the write in wake can change.
  const int savedErrno = errno;
  switch (sig) {
    case SIGINT:
      breakFlag = 1;
      break;
    case SIGWINCH:
      resizeFlag = 1;
      break;
    case SIGTSTP:
      suspendFlag = 1;
      break;
    case SIGCONT:
      continueFlag = 1;
      break;
    default:
      // Only the first ending signal counts. A later one neither replaces the number used for the
      // exit status nor starts the grace time again.
      if (isEnding(sig) && endingFlag == 0) {
        endingFlag = sig;
        armGrace();
      }
      break;  // SIGALRM only interrupts a waiting write
  }
  wake();
  errno = savedErrno;
}

// The grace time after an ending signal is over.
extern "C" void onGraceOver(int) {
  rescueTerminal();
  ::_exit(128 + endingFlag);
}

// A crash: the terminal rescued, then the signal again with what was in force
// before (the default action, which may dump core). The signal is blocked
// while this runs, so it comes again as the handler returns.
extern "C" void onCrash(int sig) {
  rescueTerminal();
  const int slot = slotOf(sig);
  if (slot >= 0 && isSaved[slot]) {
    ::sigaction(sig, &saved[slot], nullptr);
  } else {
    ::signal(sig, SIG_DFL);
  }
  ::raise(sig);
}

void openPipe() {
  if (wakePipe[0] >= 0) return;
  if (::pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) wakePipe[0] = wakePipe[1] = -1;
}

void closePipe() {
  // The globals are cleared before the descriptors are closed, so a handler running in between
  // sees -1 and does not write to a closed or reused descriptor.
  const int readEnd = wakePipe[0];
  const int writeEnd = wakePipe[1];
  wakePipe[0] = wakePipe[1] = -1;
  if (readEnd >= 0) ::close(readEnd);
  if (writeEnd >= 0) ::close(writeEnd);
}

void install(int sig, void (*handler)(int)) {
  const int slot = slotOf(sig);
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a waiting call returns EINTR
  struct sigaction old {};
  ::sigaction(sig, &action, &old);
  // Signals can be installed repeatedly, since each PrinterPort catches the printer's again. Only
  // the first old action is from before this code; saving a later one would make releaseSignals
  // restore onSignal itself.
  if (!isSaved[slot]) {
    saved[slot] = old;
    isSaved[slot] = true;
  }
}

void makeGraceTimer() {
  if (graceTimerMade) return;
  graceSignal = SIGRTMIN;
  struct sigaction action {};
  action.sa_handler = onGraceOver;
  sigemptyset(&action.sa_mask);
  ::sigaction(graceSignal, &action, &savedGrace);
  sigevent event{};
  event.sigev_notify = SIGEV_SIGNAL;
  event.sigev_signo = graceSignal;
  // Without a timer the real-time signal gets its former action back and armGrace does nothing, so
  // an ending signal then only sets its flag and wakes the reader.
  if (::timer_create(CLOCK_MONOTONIC, &event, &graceTimer) == 0) {
    graceTimerMade = true;
  } else {
    ::sigaction(graceSignal, &savedGrace, nullptr);
  }
}

void deleteGraceTimer() {
  if (!graceTimerMade) return;
  // Cleared first, so that a handler arriving now does not arm a timer that is being deleted.
  graceTimerMade = false;
  ::timer_delete(graceTimer);
  ::sigaction(graceSignal, &savedGrace, nullptr);
}

// The flag holds no count: several signals between two takes are answered once.
bool take(volatile std::sig_atomic_t& flag) {
  if (flag == 0) return false;
  flag = 0;
  return true;
}

}  // namespace

void catchPrinterSignals() {
  openPipe();
  install(SIGINT, onSignal);
  install(SIGALRM, onSignal);
  install(SIGPIPE, SIG_IGN);
}

void catchTerminalSignals() {
  catchPrinterSignals();
  // Made before the ending signals are caught, so that the first of them finds a timer to arm.
  makeGraceTimer();
  for (int sig : {SIGWINCH, SIGTSTP, SIGCONT}) install(sig, onSignal);
  for (int sig : kEnding) install(sig, onSignal);
  for (int sig : kCrash) install(sig, onCrash);
}

void releaseSignals() {
  // The old actions return before the timer and the pipe go, as onSignal uses both. Clearing
  // isSaved lets a later catch save the actions afresh.
  for (int slot = 0; slot < kCaughtCount; ++slot) {
    if (isSaved[slot]) ::sigaction(kCaught[slot], &saved[slot], nullptr);
    isSaved[slot] = false;
  }
  deleteGraceTimer();
  closePipe();
}

int wakeFd() {
  return wakePipe[0];
}

void drain() {
  char buffer[64];
  // The read end does not block, so an empty pipe makes read return -1 and ends the loop.
  while (wakePipe[0] >= 0 && ::read(wakePipe[0], buffer, sizeof buffer) > 0) {
  }
}

bool takeBreak() {
  return take(breakFlag);
}
bool takeResize() {
  return take(resizeFlag);
}
bool takeSuspend() {
  return take(suspendFlag);
}
bool takeContinue() {
  return take(continueFlag);
}
int endingSignal() {
  return endingFlag;
}

void keepRescue(int fd, const termios& modes, std::string_view bytes) {
  // This clears rescueKept, which is set again only after everything is copied. A crash in between
  // therefore finds nothing kept rather than half a rescue.
  forgetRescue();
  rescueModes = modes;
  rescueLength = bytes.size() < sizeof rescueBytes ? bytes.size() : sizeof rescueBytes;
  std::memcpy(rescueBytes, bytes.data(), rescueLength);
  rescueFd = fd;
  rescueKept = true;
}

void forgetRescue() {
  rescueKept = false;
  if (rescueFd >= 0) ::close(rescueFd);
  rescueFd = -1;
  rescueLength = 0;
}

void rescueTerminal() {
  if (!rescueKept || rescueFd < 0) return;
  const int savedErrno = errno;
  // TCSANOW: the modes must not wait for output that may never drain.
  ::tcsetattr(rescueFd, TCSANOW, &rescueModes);
  // The descriptor never waits: bytes the terminal cannot take now are lost.
  [[maybe_unused]] const ssize_t n = ::write(rescueFd, rescueBytes, rescueLength);
  errno = savedErrno;
}

void stopHere() {
  // With the default action in place, raise stops the process, and the lines after it run once the
  // process is continued.
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGTSTP, &action, nullptr);
  ::raise(SIGTSTP);
  action.sa_handler = onSignal;
  ::sigaction(SIGTSTP, &action, nullptr);
}

}  // namespace console::signal_flags
