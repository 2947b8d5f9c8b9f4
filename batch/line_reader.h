#pragma once

#include <string_view>
#include <vector>

// Reads the lines of an open file descriptor through a large buffer. The file
// descriptor stays owned by the caller.
class LineReader {
 public:
  explicit LineReader(int fd);

  // The next line without its line feed; a last line without one counts too.
  // Gives back false at the end of the input. The view stays valid until the
  // next call. A read error throws std::system_error.
  bool next(std::string_view& line);

 private:
  bool fill();

  int fd_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool atEnd_ = false;
};
