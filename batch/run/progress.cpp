/*
 * Draws one status line over itself with carriage returns and keeps messages from mixing with it.
 * A call to update before next_ is due returns after reading the clock, so it can be called often.
 * The methods share drawn_, the width now on the screen: update sets it, and clear, which message
 * calls first, blanks that many columns and resets it to 0.
 */
#include "batch/run/progress.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace batch {

namespace {

constexpr auto kDelay = std::chrono::seconds(1);            // before the line shows
constexpr auto kInterval = std::chrono::milliseconds(250);  // between two drawings

// 1234567 as "1,234,567".
std::string grouped(long value) {
  std::string digits = std::to_string(value), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes where a multiple of three digits is left: the 7 digits of 1234567 get one
    // before i = 1 and i = 4.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// A duration as "m:ss", or "h:mm:ss".
std::string clockTime(long seconds) {
  char text[32];
  if (seconds >= 3600) {
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
  } else {
    std::snprintf(text, sizeof text, "%ld:%02ld", seconds / 60, seconds % 60);
  }
  return text;
}

}  // namespace

Progress::Progress(int fd, bool shown, bool atOnce, std::optional<std::size_t> inputBytes)
    : fd_(fd),
      shown_(shown),
      inputBytes_(inputBytes),
      start_(Clock::now()),
      next_(atOnce ? start_ : start_ + kDelay) {}

void Progress::update(long weeks, std::size_t bytesRead) {
  if (!shown_) return;
  const Clock::time_point now = Clock::now();
  if (now < next_) return;
  // Counted from now, not from the old next_, so a late call is not followed by a burst of
  // drawings.
  next_ = now + kInterval;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  line_.assign(1, '\r');
  line_ += grouped(weeks);
  line_ += " weeks";
  if (seconds > 0) {
    line_ += ", " + grouped(static_cast<long>(static_cast<double>(weeks) / seconds)) + " a second";
  }
  // No estimate without bytes to divide by, or once more was read than the known size, where the
  // unsigned subtraction would wrap. Otherwise the pace so far is carried on: 10 seconds for 250
  // of 1000 bytes give 10 * 750 / 250 = 30, shown as 0:30.
  if (inputBytes_ && *inputBytes_ > 0 && bytesRead > 0 && bytesRead <= *inputBytes_) {
    const double left =
        seconds * static_cast<double>(*inputBytes_ - bytesRead) / static_cast<double>(bytesRead);
    line_ += ", " + clockTime(static_cast<long>(left + 0.5)) + " left";
  }
  // The carriage return takes no column.
  const std::size_t length = line_.size() - 1;
  if (length < drawn_) line_.append(drawn_ - length, ' ');  // over the end of a longer line
  drawn_ = length;
  write(line_);
}

void Progress::message(std::string_view messages) {
  if (messages.empty()) return;
  clear();
  write(messages);
}

void Progress::clear() {
  if (drawn_ == 0) return;
  std::string blank = "\r";
  blank.append(drawn_, ' ');
  blank += '\r';
  drawn_ = 0;
  write(blank);
}

// Standard error takes what it takes: a message that cannot be written is
// not worth ending the run for.
void Progress::write(std::string_view text) const {
  while (!text.empty()) {
    const ssize_t put = ::write(fd_, text.data(), text.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(put));
  }
}

}  // namespace batch
