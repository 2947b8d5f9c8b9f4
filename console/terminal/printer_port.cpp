#include "console/terminal/printer_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "console/console.h"
#include "console/terminal/signal_flags.h"

namespace console {
namespace {

using Clock = std::chrono::steady_clock;

// While a write waits, the clock interrupts it at least this often, so that
// Ctrl-C and the time-out are seen even if their signal came just before the
// write began.
constexpr std::chrono::milliseconds kTick{200};

void armClock(std::chrono::milliseconds first) {
  itimerval timer{};
  const auto toTimeval = [](std::chrono::milliseconds ms) {
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(ms.count() / 1000);
    tv.tv_usec = static_cast<suseconds_t>((ms.count() % 1000) * 1000);
    return tv;
  };
  timer.it_value = toTimeval(std::max(first, std::chrono::milliseconds(1)));
  timer.it_interval = toTimeval(kTick);
  ::setitimer(ITIMER_REAL, &timer, nullptr);
}

void stopClock() {
  itimerval timer{};
  ::setitimer(ITIMER_REAL, &timer, nullptr);
}

std::string describe(const std::string& what, int err) {
  return what + ": " + std::strerror(err);
}

// What a path names, for a path that names no printer.
const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "no device, FIFO or file";
}

bool isPrinterKind(mode_t mode) {
  return S_ISCHR(mode) || S_ISFIFO(mode) || S_ISREG(mode);
}

}  // namespace

PrinterPort::PrinterPort(std::string path, std::chrono::milliseconds timeout,
                         std::function<void()> onInterrupt)
    : path_(std::move(path)), timeout_(timeout), onInterrupt_(std::move(onInterrupt)) {
  signal_flags::catchPrinterSignals();
}

PrinterPort::~PrinterPort() {
  close();
}

void PrinterPort::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void PrinterPort::fail(const std::string& happened) {
  close();
  throw PrinterFault(path_, happened);
}

void PrinterPort::open() {
  // Only a character device, a FIFO or a regular file is a printer; what the
  // path names is looked at before it is opened and again once it is open.
  const auto notAPrinter = [](mode_t mode) {
    return std::string(" is ") + kindOf(mode) + ", not a printer device, a FIFO or a file";
  };
  struct stat named {};
  if (::stat(path_.c_str(), &named) == 0 && !isPrinterKind(named.st_mode)) {
    fail(notAPrinter(named.st_mode));
  }
  // Opened without waiting (a FIFO without a reader fails at once), then the
  // writes wait.
  const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) fail(describe(" not reachable", errno));
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || !isPrinterKind(opened.st_mode)) {
    ::close(fd);
    fail(notAPrinter(opened.st_mode));
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
    const int err = errno;
    ::close(fd);
    fail(describe(" not usable", err));
  }
  fd_ = fd;
}

void PrinterPort::printLine(std::string_view cp437) {
  if (signal_flags::takeBreak()) {
    close();
    throw BreakRequested{};
  }
  if (fd_ < 0) open();

  std::string line(cp437);
  line += "\r\n";
  std::size_t sent = 0;
  Clock::time_point deadline = Clock::now() + timeout_;
  while (sent < line.size()) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) fail(" took nothing for too long");
    armClock(std::min(left, kTick));
    const ssize_t n = ::write(fd_, line.data() + sent, line.size() - sent);
    const int err = errno;
    stopClock();
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      deadline = Clock::now() + timeout_;
    } else if (n < 0 && err != EINTR && err != EAGAIN) {
      fail(describe(" write failed", err));
    } else if (n < 0 && err == EAGAIN) {  // a device that does not wait by itself
      pollfd out{fd_, POLLOUT, 0};
      ::poll(&out, 1, static_cast<int>(kTick.count()));
    }
    if (signal_flags::takeBreak()) {
      close();
      throw BreakRequested{};
    }
    if (n < 0 && err == EINTR && onInterrupt_) {
      try {
        onInterrupt_();
      } catch (...) {
        close();
        throw;
      }
    }
  }
  // The page is out: the printer is let go until the next page, which opens
  // the path afresh (a file moved away meanwhile is not written any more).
  if (cp437.find('\f') != std::string_view::npos) close();
}

}  // namespace console
