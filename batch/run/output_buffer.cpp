/*
 * Gathers output in memory and sends it to a descriptor with gathered writes. Text copied into
 * text_ and text left with its owner are listed in segments_ in order of arrival; while no kept
 * text is collected, that list stays empty and text_ alone is the output. flush() turns either
 * form into iovecs, and writeAll() repeats until the system has taken every byte.
 */
#include "batch/run/output_buffer.h"

#include <limits.h>
#include <poll.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <system_error>
#include <vector>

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
  // A quarter above the flush size, so the append that crosses it seldom reallocates: 1 MiB gives
  // 1.25 MiB.
  text_.reserve(flushAt + (flushAt >> 2));
}

void OutputBuffer::flushWhenDue() {
  if (collected() > 0 && coarseNow() - written_ >= kHoldLimit) flush();
}

std::chrono::milliseconds OutputBuffer::sinceWrite() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(coarseNow() - written_);
}

void OutputBuffer::appendKept(std::string_view weeks) {
  if (weeks.empty()) return;
  // Text collected before the first kept piece gets its own segment, or flush(), which then
  // follows segments_ alone, would drop it.
  if (segments_.empty() && !text_.empty()) segments_.push_back({nullptr, 0, text_.size()});
  segments_.push_back({weeks.data(), 0, weeks.size()});
  kept_ += weeks.size();
  if (collected() >= flushAt_ || terminal_) flush();
}

namespace {

// Writes the pieces, as many at a time as the system takes; throws
// std::system_error on a write error.
void writeAll(int fd, iovec* pieces, std::size_t count) {
  while (count > 0) {
    const ssize_t put =
        ::writev(fd, pieces, static_cast<int>(std::min<std::size_t>(count, IOV_MAX)));
    if (put < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        // An output inherited with O_NONBLOCK: wait until it takes more.
        pollfd ready{fd, POLLOUT, 0};
        if (::poll(&ready, 1, -1) >= 0 || errno == EINTR) continue;
      }
      throw std::system_error(errno, std::generic_category());
    }
    // Steps past what was taken: with pieces of 10 and 20 bytes and put 15, the first is dropped
    // and the second starts 5 bytes in. Empty pieces are passed over too.
    for (auto left = static_cast<std::size_t>(put);
         left > 0 || (count > 0 && pieces->iov_len == 0);) {
      const std::size_t taken = std::min(left, pieces->iov_len);
      pieces->iov_base = static_cast<char*>(pieces->iov_base) + taken;
      pieces->iov_len -= taken;
      left -= taken;
      if (pieces->iov_len == 0) {
        ++pieces;
        --count;
      }
    }
  }
}

}  // namespace

void OutputBuffer::flush() {
  written_ = coarseNow();
  if (collected() == 0) return;
  std::vector<iovec> pieces;
  if (segments_.empty()) {
    pieces.push_back({text_.data(), text_.size()});
  } else {
    pieces.reserve(segments_.size());
    for (const Segment& s : segments_) {
      // Offsets become pointers only now, since text_ may have moved as it grew.
      char* at = s.kept != nullptr ? const_cast<char*>(s.kept) : text_.data() + s.at;
      pieces.push_back({at, s.size});
    }
  }
  const auto empty = [&] {
    text_.clear();
    segments_.clear();
    kept_ = 0;
    ++writes_;
  };
  try {
    writeAll(fd_, pieces.data(), pieces.size());
  } catch (...) {
    // Emptied on failure too, so a later flush cannot repeat bytes already written.
    empty();
    throw;
  }
  empty();
}

}  // namespace batch
