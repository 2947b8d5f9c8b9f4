#include "batch/line_reader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace {
constexpr std::size_t kChunk = 1 << 20;
}

LineReader::LineReader(int fd) : fd_(fd), buffer_(kChunk) {}

bool LineReader::next(std::string_view& line) {
  std::size_t scanned = begin_;
  for (;;) {
    const char* data = buffer_.data();
    const void* lf = std::memchr(data + scanned, '\n', end_ - scanned);
    if (lf != nullptr) {
      const std::size_t at = static_cast<const char*>(lf) - data;
      line = std::string_view(data + begin_, at - begin_);
      begin_ = at + 1;
      return true;
    }
    scanned = end_;
    if (atEnd_) {
      if (begin_ == end_) return false;
      line = std::string_view(data + begin_, end_ - begin_);
      begin_ = end_;
      return true;
    }
    const std::size_t kept = begin_;
    if (!fill()) atEnd_ = true;
    scanned -= kept - begin_;
  }
}

// Moves the unread part to the front, grows the buffer when a line fills it,
// and reads more. Gives back false at the end of the input.
bool LineReader::fill() {
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
  for (;;) {
    const ssize_t got = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
    if (got > 0) {
      end_ += static_cast<std::size_t>(got);
      return true;
    }
    if (got == 0) return false;
    if (errno != EINTR) throw std::system_error(errno, std::generic_category());
  }
}
