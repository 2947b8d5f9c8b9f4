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

// Where the line that starts at begin_ ends, searched from `from`: the
// position of its line end (a line feed, or a carriage return on its own),
// or npos when the data read so far holds none. A carriage return before a
// line feed stays in the line's text, as withoutCarriageReturn expects; one
// at the end of the data read so far waits for the next byte, unless the
// input ends there.
std::size_t LineReader::lineEnd(std::size_t from) {
  const char* data = data_;
  const void* lf = std::memchr(data + from, '\n', end_ - from);
  const std::size_t lfAt =
      lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) : end_;
  // The first carriage return from `from` on, looked for once for all the
  // lines before it (most files have none, or one a line).
  if (!crKnown_ || from < crFrom_ || from > crAt_) {
    const void* cr = std::memchr(data + from, '\r', end_ - from);
    crAt_ = cr != nullptr ? static_cast<std::size_t>(static_cast<const char*>(cr) - data) : end_;
    crFrom_ = from;
    crKnown_ = true;
  }
  if (crAt_ >= lfAt) return lf != nullptr ? lfAt : std::string_view::npos;
  const std::size_t crAt = crAt_;
  if (crAt + 1 < end_) return data[crAt + 1] == '\n' ? crAt + 1 : crAt;
  return atEnd_ ? crAt : std::string_view::npos;
}

LineReader::Line LineReader::take(std::size_t from, std::size_t to, bool tooLong) {
  Line line{std::string_view(data_ + from, to - from), tooLong};
  if (atStart_ && line.text.starts_with(kByteOrderMark)) line.text.remove_prefix(3);
  atStart_ = false;
  if (line.text.size() > kMaxLine) {
    line.tooLong = true;
    line.text = line.text.substr(0, 2 * kMaxLine);
  }
  return line;
}

std::optional<LineReader::Line> LineReader::next() {
  // The common line first: whole in the buffer, neither the first nor too long.
  if (!atStart_ && !skipping_) {
    const std::size_t at = lineEnd(begin_);
    if (at != std::string_view::npos && at - begin_ <= kMaxLine) {
      const Line line{std::string_view(data_ + begin_, at - begin_), false};
      begin_ = at + 1;
      return line;
    }
  }
  std::size_t scanned = begin_;
  for (;;) {
    const std::size_t at = lineEnd(scanned);
    if (at != std::string_view::npos) {
      const std::size_t from = begin_;
      begin_ = at + 1;
      if (skipping_) {  // the end of a line already given back as too long
        skipping_ = false;
        scanned = begin_;
        continue;
      }
      return take(from, at, false);
    }
    // A carriage return at the end waits for the byte after it: keep it.
    const bool crLast = end_ > begin_ && data_[end_ - 1] == '\r';
    if (skipping_) {
      begin_ = crLast ? end_ - 1 : end_;
    } else if (end_ - begin_ > kMaxLine + kByteOrderMark.size() + 1) {
      // Too long already: give back its start and pass over the rest.
      const std::size_t from = begin_;
      begin_ = crLast ? end_ - 1 : end_;
      skipping_ = true;
      return take(from, begin_, true);
    }
    scanned = crLast ? end_ - 1 : end_;
    if (scanned < begin_) scanned = begin_;
    if (atEnd_) {
      if (begin_ == end_) return std::nullopt;
      const std::size_t from = begin_;
      begin_ = end_;
      if (skipping_) return std::nullopt;
      return take(from, end_, false);
    }
    const std::size_t kept = begin_;
    if (!fill()) atEnd_ = true;
    scanned -= kept - begin_;
  }
}

std::string_view LineReader::start(std::size_t bytes) {
  while (!atEnd_ && end_ - begin_ < bytes && atStart_) {
    if (!fill()) atEnd_ = true;
  }
  return std::string_view(data_ + begin_, std::min(bytes, end_ - begin_));
}

bool LineReader::readAll(std::string& out, std::size_t most) {
  for (;;) {
    if (out.size() + (end_ - begin_) > most) return false;
    out.append(data_ + begin_, end_ - begin_);
    begin_ = end_;
    if (atEnd_) return true;
    if (!fill()) atEnd_ = true;
  }
}

std::string_view LineReader::wholeLines(std::size_t most, std::size_t mostBytes,
                                        std::size_t& lines) {
  lines = 0;
  if (atStart_ || skipping_ || most == 0) return {};
  for (bool filled = false;; filled = true) {
    const std::size_t upTo = std::min(end_, begin_ + mostBytes);
    const std::size_t after = afterLineEnds(begin_, upTo, most, lines);
    if (after > begin_) return std::string_view(data_ + begin_, after - begin_);
    // No whole line: read more when the buffer holds no more than a line's start.
    if (filled || atEnd_ || end_ - begin_ > kMaxLine || !buffer_) return {};
    if (!fill()) atEnd_ = true;
  }
}

// Where the last of the first `most` line ends from `from` on, before
// `upTo`, is passed (from itself when there is none), as next() ends lines:
// at a line feed, or at a carriage return whose next byte, read, is no line
// feed (or that ends the input). `lines` says how many were passed.
std::size_t LineReader::afterLineEnds(std::size_t from, std::size_t upTo, std::size_t most,
                                      std::size_t& lines) const {
  const char* data = data_;
  std::size_t after = from;
  lines = 0;
  // Line feeds first: most lines end so, and a carriage return before one
  // (CR LF) ends no line of its own.
  for (const char* p = data + from; lines < most;) {
    const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(data + upTo - p));
    if (lf == nullptr) break;
    p = static_cast<const char*>(lf) + 1;
    after = static_cast<std::size_t>(p - data);
    ++lines;
  }
  bool lone = after == from;  // a carriage return on its own may end lines yet
  for (const char* p = data + from; !lone;) {
    const void* cr = std::memchr(p, '\r', static_cast<std::size_t>(data + after - p));
    if (cr == nullptr) break;
    p = static_cast<const char*>(cr) + 1;
    lone = p[0] != '\n';  // p < data + after: the line feed passed is after it
  }
  if (!lone) return after;
  after = from;
  lines = 0;
  for (std::size_t i = from; i < upTo && lines < most; ++i) {
    if (data[i] == '\n' || (data[i] == '\r' && (i + 1 < end_ ? data[i + 1] != '\n' : atEnd_))) {
      after = i + 1;
      ++lines;
    }
  }
  return after;
}

// Moves the unread part (at most a line's worth) to the front and reads more
// into the rest of the buffer. Gives back false at the end of the input.
bool LineReader::fill() {
  if (!buffer_) return false;
  crKnown_ = false;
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
