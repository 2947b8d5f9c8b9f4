#include "console/terminal/signal_flags.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace console::signal_flags {
namespace {

volatile std::sig_atomic_t breakFlag = 0;
volatile std::sig_atomic_t resizeFlag = 0;
volatile std::sig_atomic_t suspendFlag = 0;
volatile std::sig_atomic_t continueFlag = 0;
volatile std::sig_atomic_t endingFlag = 0;
int wakePipe[2] = {-1, -1};

constexpr int kCaught[] = {SIGINT,  SIGALRM, SIGPIPE, SIGWINCH, SIGTSTP,
                           SIGCONT, SIGHUP,  SIGTERM, SIGQUIT};
constexpr int kCaughtCount = sizeof(kCaught) / sizeof(kCaught[0]);
struct sigaction saved[kCaughtCount];
bool isSaved[kCaughtCount] = {};

void wake() {
  if (wakePipe[1] >= 0) {
    const char byte = 0;
    [[maybe_unused]] const ssize_t n = ::write(wakePipe[1], &byte, 1);
  }
}

extern "C" void onSignal(int sig) {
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
    case SIGHUP:
    case SIGTERM:
    case SIGQUIT:
      if (endingFlag == 0) endingFlag = sig;
      break;
    default:
      break;  // SIGALRM only interrupts a waiting write
  }
  wake();
  errno = savedErrno;
}

void openPipe() {
  if (wakePipe[0] >= 0) return;
  if (::pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) wakePipe[0] = wakePipe[1] = -1;
}

void install(int sig, void (*handler)(int)) {
  int slot = 0;
  while (kCaught[slot] != sig) ++slot;
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a waiting call returns EINTR
  struct sigaction old {};
  ::sigaction(sig, &action, &old);
  if (!isSaved[slot]) {
    saved[slot] = old;
    isSaved[slot] = true;
  }
}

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
  for (int sig : {SIGWINCH, SIGTSTP, SIGCONT, SIGHUP, SIGTERM, SIGQUIT}) install(sig, onSignal);
}

void releaseSignals() {
  for (int slot = 0; slot < kCaughtCount; ++slot) {
    if (isSaved[slot]) ::sigaction(kCaught[slot], &saved[slot], nullptr);
    isSaved[slot] = false;
  }
}

int wakeFd() {
  return wakePipe[0];
}

void drain() {
  char buffer[64];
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

void stopHere() {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGTSTP, &action, nullptr);
  ::raise(SIGTSTP);
  action.sa_handler = onSignal;
  ::sigaction(SIGTSTP, &action, nullptr);
}

}  // namespace console::signal_flags
