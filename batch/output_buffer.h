#pragma once

#include <string>

// The output of the weeks, collected in memory and written to a file
// descriptor in large pieces. Only whole weeks are written: text() is
// appended to, and weekDone() marks the end of a week.
class OutputBuffer {
 public:
  explicit OutputBuffer(int fd, std::size_t flushAt = 1 << 20);
  ~OutputBuffer() = default;
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  std::string& text() { return text_; }
  // Writes what is collected once it reaches the flush size.
  void weekDone() {
    if (text_.size() >= flushAt_) flush();
  }
  // Writes everything collected. A write error throws std::system_error.
  void flush();

 private:
  int fd_;
  std::size_t flushAt_;
  std::string text_;
};
