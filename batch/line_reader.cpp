#include "batch/line_reader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace {
constexpr std::size_t kChunk = 1 << 20;
static_assert(kChunk > 2 * LineReader::kMaxLine);
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
}  // namespace

LineReader::LineReader(int fd) : fd_(fd), buffer_(kChunk) {}

std::optional<LineReader::Line> LineReader::next() {
  std::size_t scanned = begin_;
  for (;;) {
    const char* data = buffer_.data();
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
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  for (;;) {
    const ssize_t got = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
    if (got > 0) {
      end_ += static_cast<std::size_t>(got);
      return true;
    }
    if (got == 0) return false;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      pollfd ready{fd_, POLLIN, 0};
      if (::poll(&ready, 1, -1) < 0 && errno != EINTR) {
        throw std::system_error(errno, std::generic_category());
      }
      continue;
    }
    if (errno != EINTR) throw std::system_error(errno, std::generic_category());
  }
}
