#pragma once

#include <chrono>
#include <optional>
#include <string>

// How far a long run is, shown on standard error.
namespace batch {

// The progress line of a long run on standard error: the weeks done, the
// rate and, when the size of the input is known, the time left. It is
// drawn over itself with carriage returns, cleared before every message
// and at the end, and shown only once the run has taken a second (at
// once when asked for).
//
//   Progress progress(2, true, fileBytes, true);
//   progress.update(weeks, bytesRead);     // often: it draws a few times a second
//   progress.message("rotaplan: ...\n");   // a message, with the line cleared first
//   progress.clear();
class Progress {
 public:
  using Clock = std::chrono::steady_clock;

  // shown: whether the line is drawn at all; atOnce: from the start, not
  // after a second. inputBytes: the size of all the input, when known.
  Progress(int fd, bool shown, bool atOnce, std::optional<std::size_t> inputBytes);

  bool shown() const { return shown_; }
  void update(long weeks, std::size_t bytesRead);
  // Writes the messages to the descriptor, with the line cleared first.
  void message(std::string_view messages);
  void clear();

 private:
  void write(std::string_view text) const;

  int fd_;
  bool shown_;
  std::optional<std::size_t> inputBytes_;
  Clock::time_point start_;
  Clock::time_point next_;  // when the line is drawn next
  std::size_t drawn_ = 0;   // the length of the line on the screen, 0 when none
  std::string line_;
};

}  // namespace batch
