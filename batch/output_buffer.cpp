/*
 * Collects output in text_ and writes it to the descriptor, resuming after short writes and
 * interrupted calls.
 */
#include "batch/output_buffer.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

OutputBuffer::OutputBuffer(int fd, std::size_t flushAt) : fd_(fd), flushAt_(flushAt) {
  // The extra quarter leaves room for the week that crosses the flush size.
  text_.reserve(flushAt + (flushAt >> 2));
}

void OutputBuffer::flush() {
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
      // Cleared on failure too, so a later flush cannot repeat bytes already written.
      text_.clear();
      throw std::system_error(errno, std::generic_category());
    }
    done += static_cast<std::size_t>(put);
  }
  text_.clear();
}
