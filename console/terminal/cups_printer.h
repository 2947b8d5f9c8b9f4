#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "console/printer.h"

namespace console {

// A queue of the system's print spooler (CUPS). The lines of a page are
// collected, each with CR LF, and the page goes to the queue as one plain-text
// job when its form-feed line arrives, so a page is printed whole or not at
// all. When the server or the queue cannot be reached or the job is refused,
// that line fails with PrinterFault and the page is kept: the retry of the
// form-feed line sends the whole page again. A job the server had begun is
// cancelled when its sending fails, so it is never printed in part.
// The server is the one libcups is pointed at (CUPS_SERVER, client.conf).
// A page is sent by a thread of its own while the printing waits, looking up
// every 200 ms: Ctrl-C raises BreakRequested, `onInterrupt` runs, and a server
// that answers nothing for the time-out is a fault; that sending goes on, and
// the retry waits for it instead of sending the page a second time.
class CupsPrinter : public Printer {
 public:
  // How long the printing waits for the spooler before it is a fault, and
  // how long the connection to the server may take.
  static constexpr std::chrono::milliseconds kTimeout{30'000};
  static constexpr std::chrono::milliseconds kConnectTimeout{5'000};

  // An empty queue name is the default queue, chosen as lp chooses it
  // (LPDEST, PRINTER, lpoptions, the server's default). `onInterrupt` runs
  // while the spooler is waited for (the terminal answers a resize meanwhile);
  // it may throw.
  CupsPrinter(std::string queue, std::string jobTitle, std::chrono::milliseconds timeout = kTimeout,
              std::function<void()> onInterrupt = {});
  ~CupsPrinter() override;

  void printLine(std::string_view cp437) override;

  // The printer's name in messages: "cups" or "cups:NAME".
  std::string name() const;
  // The lines of the page collected so far, with their CR LF.
  const std::string& pending() const { return page_; }

 private:
  struct Sending;
  void start(const std::string& page);
  void send(const std::string& page);

  std::string queue_;
  std::string jobTitle_;
  std::chrono::milliseconds timeout_;
  std::function<void()> onInterrupt_;
  std::string page_;
  std::shared_ptr<Sending> sending_;  // the page under way to the spooler
};

}  // namespace console
