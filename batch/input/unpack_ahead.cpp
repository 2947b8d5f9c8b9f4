#include "batch/input/unpack_ahead.h"

namespace batch {

UnpackAhead::UnpackAhead(ZipArchive::Entry& entry) : entry_(entry) {
  for (Piece& piece : ring_) piece.bytes = std::make_unique_for_overwrite<char[]>(ZipArchive::kPiece);
  thread_ = std::thread([this] { unpack(); });
}

UnpackAhead::~UnpackAhead() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void UnpackAhead::unpack() {
  for (;;) {
    std::unique_lock lock(mutex_);
    // A piece is free once the reader has gone past it: the one it holds
    // is not.
    changed_.wait(lock, [&] { return stop_ || unpacked_ < (given_ == 0 ? 0 : given_ - 1) + kAhead; });
    if (stop_) return;
    Piece& piece = ring_[unpacked_ % kAhead];
    lock.unlock();
    piece.fault = nullptr;
    try {
      piece.size = entry_.next(piece.bytes.get());
    } catch (...) {
      piece.fault = std::current_exception();
    }
    lock.lock();
    ++unpacked_;
    lock.unlock();
    changed_.notify_all();
    if (piece.fault || piece.size == 0) return;  // nothing comes after a fault or the end
  }
}

std::string_view UnpackAhead::next() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return unpacked_ > given_; });
  const Piece& piece = ring_[given_ % kAhead];
  ++given_;
  lock.unlock();
  changed_.notify_all();
  if (piece.fault) std::rethrow_exception(piece.fault);
  return {piece.bytes.get(), piece.size};
}

}  // namespace batch
