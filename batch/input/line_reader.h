#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The lines of an open file descriptor, read through a buffer of fixed size
// so that memory stays bounded whatever the input, or of text in memory; and
// what a reader does while its input has nothing ready.
namespace batch {

// What a reader does when its input has nothing ready: it calls `idle`
// (to pass on what is finished) before it waits. It waits for `stopFd` too:
// once that is readable, the input ends there.
struct InputWait {
  std::function<void()> idle;
  int stopFd = -1;
};

// Reads the lines of an open file descriptor, which stays owned by the
// caller.
class LineReader {
 public:
  // The longest line taken, in bytes without its line feed; far beyond any
  // week with a label.
  static constexpr std::size_t kMaxLine = 4096;

  explicit LineReader(int fd, InputWait wait = {});
  // The lines of text in memory that the caller keeps, from within an input
  // (no byte-order mark is looked for); its end is the input's end.
  explicit LineReader(std::string_view text);

  struct Line {
    std::string_view text;  // without the line feed; the start only when too long
    bool tooLong = false;   // longer than kMaxLine: the rest is passed over
  };

  // The next line; a last line without a line end counts too. A line ends
  // at a line feed or at a carriage return that no line feed follows (the
  // line ends of old Macintosh files); the carriage return of CR LF stays at
  // the end of the text. A UTF-8 byte-order mark at the start of the input
  // is passed over. Gives back no line at the end of the input. The text
  // stays valid until the next call. A read error throws std::system_error;
  // a descriptor without data ready (O_NONBLOCK) is waited for.
  std::optional<Line> next();

  // The first `bytes` bytes of the input (fewer when it is shorter), read
  // but not taken: next() gives them again. Only before the first line.
  std::string_view start(std::size_t bytes);

  // Appends the rest of the input to `out`; false, with the input not read
  // to its end, once `out` would hold more than `most` bytes.
  bool readAll(std::string& out, std::size_t most);

  // Whole lines from the next one on, without reading them one by one: at
  // most `most` lines and `mostBytes` bytes, each with its line end (as
  // next() ends lines), as the buffer holds them (filled first when it holds
  // no whole line); `lines` says how many. A carriage return is taken only
  // once the byte after it is read. Empty when next() is to read the next
  // line: at the start of the input, while passing over a line too long, or
  // when the next line is no whole line in the buffer. The text stays valid
  // until the next call; pass() takes it.
  std::string_view wholeLines(std::size_t most, std::size_t mostBytes, std::size_t& lines);
  // Takes `bytes` of what wholeLines gave, whole lines, as read.
  void pass(std::size_t bytes) { begin_ += bytes; }

  // Of text in memory: the bytes taken so far, the lines given and passed.
  std::size_t taken() const { return begin_; }

  // The bytes read so far.
  std::size_t bytesRead() const { return bytesRead_; }

 private:
  std::size_t lineEnd(std::size_t from);
  std::size_t afterLineEnds(std::size_t from, std::size_t upTo, std::size_t most,
                            std::size_t& lines) const;
  Line take(std::size_t from, std::size_t to, bool tooLong);
  bool fill();
  bool waitForInput();

  int fd_;
  InputWait wait_;
  std::size_t bytesRead_ = 0;
  std::unique_ptr<char[]> buffer_;  // of kChunk bytes, not cleared; none for text in memory
  const char* data_;                // the buffer, or the text in memory
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  // The first carriage return at or after crFrom_ is at crAt_ (end_ when
  // there is none), while crKnown_: until the buffer is filled again.
  std::size_t crFrom_ = 0;
  std::size_t crAt_ = 0;
  bool crKnown_ = false;
  bool atEnd_ = false;
  bool atStart_ = true;    // no line given back yet
  bool skipping_ = false;  // passing over the rest of a line that is too long
};

}  // namespace batch
