#include "batch/run/output_buffer.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <system_error>

namespace batch {

namespace {

// The monotonic clock to a few milliseconds, read in a few nanoseconds.
std::chrono::steady_clock::time_point coarseNow() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return std::chrono::steady_clock::time_point(std::chrono::seconds(now.tv_sec) +
                                               std::chrono::nanoseconds(now.tv_nsec));
}

}  // namespace

OutputBuffer::OutputBuffer(int fd, std::size_t flushAt)
    : fd_(fd), flushAt_(flushAt), terminal_(::isatty(fd) == 1), written_(coarseNow()) {
  text_.reserve(flushAt + (flushAt >> 2));
}

void OutputBuffer::flushWhenDue() {
  if (!text_.empty() && coarseNow() - written_ >= kHoldLimit) flush();
}

std::chrono::milliseconds OutputBuffer::sinceWrite() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(coarseNow() - written_);
}

void OutputBuffer::flush() {
  written_ = coarseNow();
  std::size_t done = 0;
  while (done < text_.size()) {
    const ssize_t put = ::write(fd_, text_.data() + done, text_.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        // An output inherited with O_NONBLOCK: wait until it takes more.
        pollfd ready{fd_, POLLOUT, 0};
        if (::poll(&ready, 1, -1) >= 0 || errno == EINTR) continue;
      }
      text_.clear();
      throw std::system_error(errno, std::generic_category());
    }
    done += static_cast<std::size_t>(put);
  }
  text_.clear();
}

}  // namespace batch
