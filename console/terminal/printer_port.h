#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "console/printer.h"

namespace console {

// The printer on a path: a printer device, or an existing file that the page
// is appended to. The path is never created: a path that does not exist is a
// printer that is switched off, and one that names anything but a character
// device, a FIFO or a regular file (a directory, say) is no printer. The port
// opens the path for the first line after it was closed and writes each line
// whole with CR LF, through partial writes and interrupted calls. A line
// fails, with PrinterFault, when the path cannot be opened, a write fails, or
// the printer takes nothing for the time-out; a failed line closes the port,
// so the retry opens it afresh. A line with a form feed ends the page and
// closes the port as well. Ctrl-C while a write waits raises BreakRequested.
class PrinterPort : public Printer {
 public:
  static constexpr std::chrono::milliseconds kTimeout{10'000};

  // `onInterrupt` runs whenever a signal interrupts a waiting write (the
  // terminal uses it to answer a resize or a suspend meanwhile); it may throw.
  explicit PrinterPort(std::string path, std::chrono::milliseconds timeout = kTimeout,
                       std::function<void()> onInterrupt = {});
  ~PrinterPort() override;
  PrinterPort(const PrinterPort&) = delete;
  PrinterPort& operator=(const PrinterPort&) = delete;

  void printLine(std::string_view cp437) override;

  const std::string& path() const { return path_; }
  bool isOpen() const { return fd_ >= 0; }

 private:
  void open();
  void close();
  // Closes the port and raises the fault of what happened to the path.
  [[noreturn]] void fail(const std::string& happened);

  std::string path_;
  std::chrono::milliseconds timeout_;
  std::function<void()> onInterrupt_;
  int fd_ = -1;
};

}  // namespace console
