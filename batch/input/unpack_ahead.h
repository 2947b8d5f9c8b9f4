#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "batch/input/read_ahead.h"
#include "batch/input/zip_archive.h"

// An entry of a zip archive unpacked on a thread of its own, a few pieces
// ahead of its reader (ReadAhead), so that unpacking a sheet and reading
// its XML take the longer of the two and not their sum. The pieces are the
// entry's own (ZipArchive::Entry::next), in their order, each fault in its
// turn; the pieces unpacked ahead are at most kAhead, so memory stays
// bounded.
//
//   UnpackAhead ahead(*entry);
//   for (std::string_view piece = ahead.next(); !piece.empty(); piece = ahead.next()) ...
namespace batch {

class UnpackAhead {
 public:
  // Starts unpacking `entry`, which is not to be used otherwise until this
  // one is gone.
  explicit UnpackAhead(ZipArchive::Entry& entry);

  // The next piece, as the entry gives it (empty at its end), valid until
  // the next call; what unpacking it threw is thrown here.
  std::string_view next();

 private:
  // 2 MiB: enough that a reader on a busy machine seldom waits.
  static constexpr std::size_t kAhead = 32;
  struct Piece {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
  };

  Piece held_;  // the piece given last
  ReadAhead<Piece> ahead_;
};

}  // namespace batch
