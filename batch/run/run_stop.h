#pragma once

#include <atomic>

// The stop of a run: on a signal, or when its output fails.
namespace batch {

// The signals that end a run early, SIGINT, SIGTERM and SIGHUP, caught
// while a RunStop lives: the first one asks the run to stop once the weeks
// already finished are written; a second ends the program at once with
// status 128 + the signal. A run stops so too when its output fails
// (stopForFault). One RunStop at a time.
//
//   RunStop stop;
//   ... poll stop.fd() beside the input; check stop.requested() between weeks ...
//   if (stop.signal() != 0) return 128 + stop.signal();
class RunStop {
 public:
  RunStop();
  ~RunStop();
  RunStop(const RunStop&) = delete;
  RunStop& operator=(const RunStop&) = delete;

  bool requested() const;
  // The signal that stopped the run; 0 when none did.
  int signal() const;
  // Stops the run without a signal, as a failed write does.
  void stopForFault();
  // Readable once the run is to stop, so that a wait for input ends.
  int fd() const { return pipe_[0]; }

 private:
  int pipe_[2] = {-1, -1};
  std::atomic<bool> fault_{false};
};

}  // namespace batch
