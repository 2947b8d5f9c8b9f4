/*
 * Turns the stop signals, or a fault in the run, into a flag to poll and a byte in a pipe that
 * wakes a wait for input. The handler reaches the pipe through file-level state, which is why a
 * second RunStop at the same time is refused.
 */
#include "batch/run/run_stop.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "core/fault.h"

namespace batch {

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// What the signal handler may touch: written only while no handler is
// installed, so that it reads a settled value.
std::atomic<int> caughtSignal{0};
int stopPipeWrite = -1;
struct sigaction previous[3];

// The first signal swaps 0 for its number; a later one finds the flag taken and exits, with 130
// for SIGINT (128 + 2). errno is put back because the interrupted code may be about to read it.
void onStopSignal(int signo) {
  int expected = 0;
  if (!caughtSignal.compare_exchange_strong(expected, signo)) ::_exit(128 + signo);
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t put = ::write(stopPipeWrite, &byte, 1);
  errno = saved;
}

static_assert(std::atomic<int>::is_always_lock_free, "the handler needs a lock-free flag");

}  // namespace

RunStop::RunStop() {
  if (stopPipeWrite >= 0) throw InternalError("two runs stop on signals at once");
  if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::system_error(errno, std::generic_category());
  }
  // The flag and the descriptor are set before the first handler is installed, as a signal may
  // arrive right after.
  caughtSignal.store(0);
  stopPipeWrite = pipe_[1];
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  for (const int signo : kStopSignals) sigaddset(&action.sa_mask, signo);
  action.sa_flags = SA_RESTART;
  // A signal ignored when the program started (nohup, a background job)
  // stays ignored.
  for (int i = 0; i < 3; ++i) {
    ::sigaction(kStopSignals[i], nullptr, &previous[i]);
    if (previous[i].sa_handler != SIG_IGN) ::sigaction(kStopSignals[i], &action, nullptr);
  }
}

RunStop::~RunStop() {
  // The old handlers come back before the pipe closes, so onStopSignal cannot write to a closed
  // descriptor.
  for (int i = 0; i < 3; ++i) ::sigaction(kStopSignals[i], &previous[i], nullptr);
  stopPipeWrite = -1;
  ::close(pipe_[0]);
  ::close(pipe_[1]);
}

bool RunStop::requested() const {
  return caughtSignal.load(std::memory_order_relaxed) != 0 ||
         fault_.load(std::memory_order_relaxed);
}

int RunStop::signal() const {
  return caughtSignal.load();
}

void RunStop::stopForFault() {
  // Set before the byte is written, so that whoever the pipe wakes finds requested() true.
  fault_.store(true);
  const char byte = 1;
  [[maybe_unused]] const ssize_t put = ::write(pipe_[1], &byte, 1);
}

}  // namespace batch
