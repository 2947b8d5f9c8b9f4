/*
 * Unpacks a zip entry through ReadAhead into pieces that each own their buffer, with an empty
 * piece marking the end.
 */
#include "batch/input/unpack_ahead.h"

namespace batch {

UnpackAhead::UnpackAhead(ZipArchive::Entry& entry)
    : ahead_(
          kAhead,
          [&entry] {
            Piece piece{std::make_unique_for_overwrite<char[]>(ZipArchive::kPiece), 0};
            piece.size = entry.next(piece.bytes.get());
            return piece;
          },
          [](const Piece& piece) { return piece.size == 0; }) {}

std::string_view UnpackAhead::next() {
  // Replacing held_ frees the piece before it, and views into that end here.
  held_ = ahead_.next();
  return {held_.bytes.get(), held_.size};
}

}  // namespace batch
