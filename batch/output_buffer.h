#pragma once

#include <string>

// The output of the weeks, collected in memory and written to a file
// descriptor in large pieces. Only whole weeks are written: a week's text is
// appended through week(), and a header through text().
class OutputBuffer {
 public:
  explicit OutputBuffer(int fd, std::size_t flushAt = 1 << 20);
  ~OutputBuffer() = default;
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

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
    if (text_.size() >= flushAt_) flush();
  }
  // Writes everything collected. A write error throws std::system_error.
  void flush();

 private:
  int fd_;
  std::size_t flushAt_;
  std::string text_;
};
