#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

#include "batch/input/zip_archive.h"

// An entry of a zip archive unpacked on a thread of its own, a few pieces
// ahead of its reader, so that unpacking a sheet and reading its XML take
// the longer of the two and not their sum. The pieces are the entry's own
// (ZipArchive::Entry::next), in their order, each fault in its turn; the
// pieces unpacked ahead are at most a few, so memory stays bounded.
//
//   UnpackAhead ahead(*entry);
//   for (std::string_view piece = ahead.next(); !piece.empty(); piece = ahead.next()) ...
namespace batch {

class UnpackAhead {
 public:
  // Starts unpacking `entry`, which is not to be used otherwise until this
  // one is gone.
  explicit UnpackAhead(ZipArchive::Entry& entry);
  // Stops the unpacking, at the end of the piece being unpacked.
  ~UnpackAhead();
  UnpackAhead(const UnpackAhead&) = delete;
  UnpackAhead& operator=(const UnpackAhead&) = delete;

  // The next piece, as the entry gives it (empty at its end), valid until
  // the next call; what unpacking it threw is thrown here.
  std::string_view next();

 private:
  void unpack();

  static constexpr std::size_t kAhead = 32;
  struct Piece {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    std::exception_ptr fault;
  };

  ZipArchive::Entry& entry_;
  std::array<Piece, kAhead> ring_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t unpacked_ = 0;  // pieces put in the ring
  std::size_t given_ = 0;     // pieces taken from it: the last is in use until the next call
  bool stop_ = false;
  std::thread thread_;        // last: it starts once the rest is ready
};

}  // namespace batch
