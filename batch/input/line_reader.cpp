#include "batch/input/line_reader.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>
#include <utility>

namespace batch {

namespace {
constexpr std::size_t kChunk = 1 << 20;
static_assert(kChunk > 2 * LineReader::kMaxLine);
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
}  // namespace

LineReader::LineReader(int fd, InputWait wait)
    : fd_(fd),
      wait_(std::move(wait)),
      buffer_(std::make_unique_for_overwrite<char[]>(kChunk)),
      data_(buffer_.get()) {}

LineReader::LineReader(std::string_view text)
    : fd_(-1), data_(text.data()), end_(text.size()), atEnd_(true), atStart_(false) {}

std::string_view LineReader::wholeLines(std::size_t most, std::size_t mostBytes,
                                        std::size_t& lines) {
  lines = 0;
  if (atStart_ || skipping_ || most == 0) return {};
  for (bool filled = false;; filled = true) {
    const std::size_t upTo = std::min(end_, begin_ + mostBytes);
    const char* from = data_ + begin_;
    const char* p = from;
    const char* last = nullptr;  // after the last line feed taken
    while (lines < most) {
      const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(data_ + upTo - p));
      if (lf == nullptr) break;
      p = static_cast<const char*>(lf) + 1;
      last = p;
      ++lines;
    }
    if (last != nullptr) return std::string_view(from, static_cast<std::size_t>(last - from));
    // No whole line: read more when the buffer holds no more than a line's start.
    if (filled || atEnd_ || end_ - begin_ > kMaxLine || !buffer_) return {};
    if (!fill()) {
      atEnd_ = true;
      return {};
    }
  }
}

std::optional<LineReader::Line> LineReader::next() {
  std::size_t scanned = begin_;
  for (;;) {
    const char* data = data_;
    const void* lf = std::memchr(data + scanned, '\n', end_ - scanned);
    if (lf != nullptr) {
      const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(lf) - data);
      if (skipping_) {  // the end of a line already given back as too long
        skipping_ = false;
        begin_ = scanned = at + 1;
        continue;
      }
      Line line{std::string_view(data + begin_, at - begin_), at - begin_ > kMaxLine};
      begin_ = at + 1;
      if (atStart_ && line.text.starts_with(kByteOrderMark)) line.text.remove_prefix(3);
      atStart_ = false;
      if (line.tooLong) line.text = line.text.substr(0, 2 * kMaxLine);
      return line;
    }
    if (skipping_) {
      begin_ = end_;
    } else if (end_ - begin_ > kMaxLine + kByteOrderMark.size()) {
      // Too long already: give back its start and pass over the rest.
      Line line{std::string_view(data + begin_, end_ - begin_), true};
      if (atStart_ && line.text.starts_with(kByteOrderMark)) line.text.remove_prefix(3);
      atStart_ = false;
      skipping_ = true;
      begin_ = end_;
      return line;
    }
    scanned = end_;
    if (atEnd_) {
      if (begin_ == end_) return std::nullopt;
      Line line{std::string_view(data + begin_, end_ - begin_), false};
      begin_ = end_;
      if (atStart_ && line.text.starts_with(kByteOrderMark)) line.text.remove_prefix(3);
      atStart_ = false;
      line.tooLong = line.text.size() > kMaxLine;
      return line;
    }
    const std::size_t kept = begin_;
    if (!fill()) atEnd_ = true;
    scanned -= kept - begin_;
  }
}

// Moves the unread part (at most a line's worth) to the front and reads more
// into the rest of the buffer. Gives back false at the end of the input.
bool LineReader::fill() {
  if (!buffer_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  for (;;) {
    if (!waitForInput()) return false;
    const ssize_t got = ::read(fd_, buffer_.get() + end_, kChunk - end_);
    if (got > 0) {
      end_ += static_cast<std::size_t>(got);
      bytesRead_ += static_cast<std::size_t>(got);
      return true;
    }
    if (got == 0) return false;
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;  // waited for above
    throw std::system_error(errno, std::generic_category());
  }
}

// Waits until the input has data (or its end, or an error) ready, calling
// idle first when it has none at once; gives back false when the stop
// descriptor is readable. An input in O_NONBLOCK mode is waited for so too.
bool LineReader::waitForInput() {
  pollfd ready[2] = {{fd_, POLLIN, 0}, {wait_.stopFd, POLLIN, 0}};
  const nfds_t count = wait_.stopFd >= 0 ? 2 : 1;
  for (int timeout = 0;; timeout = -1) {
    const int got = ::poll(ready, count, timeout);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category());
    }
    if (count == 2 && ready[1].revents != 0) return false;
    if (got > 0) return true;
    if (timeout == 0 && wait_.idle) wait_.idle();
  }
}

}  // namespace batch
