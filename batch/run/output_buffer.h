#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

// The buffer through which a run writes its output.
namespace batch {

// The output of the weeks, collected in memory and written to a file
// descriptor in large pieces. Only whole weeks are written: a week's text is
// appended through week(), and a header through text(); weeks worked
// elsewhere are appended as they stand (append) or left where they are and
// written from there, several pieces in one write (appendKept). On a
// terminal each week is written at once; elsewhere flushWhenDue() writes
// what waits once kHoldLimit has passed since the last write.
class OutputBuffer {
 public:
  // The longest a finished week waits in the buffer, when flushWhenDue is
  // called often enough.
  static constexpr std::chrono::milliseconds kHoldLimit{100};

  explicit OutputBuffer(int fd, std::size_t flushAt = 1 << 20);
  ~OutputBuffer() = default;
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  // The text collected so far, to append to while nothing kept (appendKept)
  // is collected.
  std::string& text() { return text_; }

  // Appends one week's output with write(text): whole, or, when write throws,
  // nothing of it. Then writes what is collected once it reaches the flush
  // size.
  template <typename Write>
  void week(Write&& write) {
    const std::size_t mark = text_.size();
    try {
      write(text_);
    } catch (...) {
      text_.resize(mark);
      throw;
    }
    if (text_.size() >= flushAt_ || terminal_) flush();
  }
  // Appends text that is whole already (weeks worked elsewhere), as week() does.
  void append(std::string_view weeks) {
    if (!segments_.empty()) segments_.push_back({nullptr, text_.size(), weeks.size()});
    text_.append(weeks);
    if (collected() >= flushAt_ || terminal_) flush();
  }
  // The same for text that the caller keeps as it is until it is written
  // (writes() has grown since): it is written from where it stands, with
  // other pieces in one write, and not copied.
  void appendKept(std::string_view weeks);
  // True when `more` bytes appended would have what is collected written:
  // they reach the flush size, or the output is a terminal.
  bool fullWith(std::size_t more) const { return collected() + more >= flushAt_ || terminal_; }
  // The bytes collected and not yet written.
  std::size_t collected() const { return text_.size() + kept_; }
  // How many times what was collected has been written.
  std::size_t writes() const { return writes_; }
  // Writes everything collected. A write error throws std::system_error.
  void flush();
  // Writes what is collected when the last write was kHoldLimit ago or more.
  void flushWhenDue();
  // The time since the last write, or since the start.
  std::chrono::milliseconds sinceWrite() const;
  bool terminal() const { return terminal_; }

 private:
  // A piece of what is collected: kept text, or text_ from `at` on.
  struct Segment {
    const char* kept;
    std::size_t at;
    std::size_t size;
  };
  void writeSegments();

  int fd_;
  std::size_t flushAt_;
  bool terminal_;
  std::vector<Segment> segments_;  // in order, once kept text is collected
  std::size_t kept_ = 0;           // bytes of kept text collected
  std::size_t writes_ = 0;
  std::chrono::steady_clock::time_point written_;  // the last write, on the coarse clock
  std::string text_;
};

}  // namespace batch
