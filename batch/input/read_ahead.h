#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "core/fault.h"

// Values made one after another on a thread of their own, up to a few
// ahead of the one who takes them: the taker gets them in their order,
// and what making one threw in its turn, so that making and taking
// overlap and their costs are the larger of the two, not their sum.
//
//   ReadAhead<Piece> ahead(8, [&] { return make(); }, [](const Piece& p) { return p.empty(); });
//   for (Piece p = ahead.next(); !p.empty(); p = ahead.next()) ...
namespace batch {

template <class T>
class ReadAhead {
 public:
  // ahead: how many values made and not yet taken, at most. The thread
  // stops after the value `last` says is the last, or after a throw.
  ReadAhead(std::size_t ahead, std::function<T()> make, std::function<bool(const T&)> last)
      : ahead_(ahead), make_(std::move(make)), last_(std::move(last)), thread_([this] { run(); }) {}

  // Stops the thread, once the value being made is.
  ~ReadAhead() {
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // The next value, or what making it threw.
  T next() {
    Made made;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return !made_.empty() || ended_; });
      if (made_.empty()) throw InternalError("a value taken after the last");
      made = std::move(made_.front());
      made_.pop_front();
    }
    changed_.notify_all();
    if (made.thrown) std::rethrow_exception(made.thrown);
    return std::move(made.value);
  }

 private:
  struct Made {
    T value{};
    std::exception_ptr thrown;
  };

  void run() {
    bool ended = false;
    while (!ended) {
      Made made;
      try {
        made.value = make_();
        ended = last_(made.value);
      } catch (...) {
        made.thrown = std::current_exception();
        ended = true;
      }
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stop_ || made_.size() < ahead_; });
      if (stop_) break;
      made_.push_back(std::move(made));
      lock.unlock();
      changed_.notify_all();
    }
    const std::lock_guard lock(mutex_);
    ended_ = true;
    changed_.notify_all();
  }

  const std::size_t ahead_;
  std::function<T()> make_;
  std::function<bool(const T&)> last_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Made> made_;  // made, not yet taken
  bool stop_ = false;
  bool ended_ = false;  // the thread makes no more
  std::thread thread_;  // last: it starts once the rest is ready
};

}  // namespace batch
