#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

namespace console {

// A pseudo-terminal pair for driving the terminal backend in-process: the
// program side (slave) is the terminal, the test side (master) types keys and
// reads what the terminal was sent. The terminal type is xterm-256color in a
// UTF-8 locale.
class PtyPair {
 public:
  PtyPair(int cols, int rows) {
    ::setenv("TERM", "xterm-256color", 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    winsize size{};
    size.ws_col = static_cast<unsigned short>(cols);
    size.ws_row = static_cast<unsigned short>(rows);
    if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
      throw std::runtime_error("no pseudo-terminal");
    }
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
  }
  ~PtyPair() {
    ::close(slave_);
    ::close(master_);
  }
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  int master() const { return master_; }
  int slave() const { return slave_; }

  // Types bytes as the keyboard would.
  void type(std::string_view bytes) const {
    while (!bytes.empty()) {
      const ssize_t n = ::write(master_, bytes.data(), bytes.size());
      if (n <= 0) throw std::runtime_error("typing failed");
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  // Waits until typed bytes have reached the program side, so that they are
  // "already waiting" there.
  bool waitingOnSlave(int ms = 2000) const {
    pollfd in{slave_, POLLIN, 0};
    return ::poll(&in, 1, ms) == 1;
  }
  termios modes() const {
    termios t{};
    ::tcgetattr(slave_, &t);
    return t;
  }
  void setModes(const termios& t) const { ::tcsetattr(slave_, TCSANOW, &t); }
  void resize(int cols, int rows) const {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(cols);
    size.ws_row = static_cast<unsigned short>(rows);
    ::ioctl(master_, TIOCSWINSZ, &size);
  }

  // What the terminal was sent and not yet read, waiting up to `ms` for the
  // first byte and then taking what follows at once.
  std::string readSome(int ms) const {
    std::string out;
    pollfd fd{master_, POLLIN, 0};
    int wait = ms;
    while (::poll(&fd, 1, wait) == 1 && (fd.revents & POLLIN) != 0) {
      char buffer[4096];
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
      wait = 20;
    }
    return out;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
};

// Reads all the terminal is sent, on a thread of its own, so that the
// program side never waits on its output.
class PtyReader {
 public:
  explicit PtyReader(const PtyPair& pty) : pty_(pty), thread_([this] { run(); }) {}
  ~PtyReader() {
    stop_ = true;
    thread_.join();
  }
  PtyReader(const PtyReader&) = delete;
  PtyReader& operator=(const PtyReader&) = delete;

  std::string output() const {
    std::lock_guard lock(mutex_);
    return output_;
  }
  // Waits until the output holds `text` after position `from`; false after
  // the limit.
  bool waitFor(std::string_view text, std::size_t from = 0,
               std::chrono::milliseconds limit = std::chrono::seconds(10)) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] {
      return output_.size() >= from && output_.find(text, from) != std::string::npos;
    });
  }

 private:
  void run() {
    while (!stop_) {
      const std::string got = pty_.readSome(20);
      if (got.empty()) continue;
      std::lock_guard lock(mutex_);
      output_ += got;
      changed_.notify_all();
    }
  }

  const PtyPair& pty_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::string output_;
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};

}  // namespace console
