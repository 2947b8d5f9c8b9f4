#include "console/terminal/cups_printer.h"

#include <cups/cups.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>

#include "console/console.h"
#include "console/terminal/signal_flags.h"

namespace console {
namespace {

using Clock = std::chrono::steady_clock;

// While the spooler is waited for, the wait is looked at this often: for
// Ctrl-C, for the time-out and for signals the terminal answers.
constexpr double kTickSeconds = 0.2;
// How long the cancelling of a job that failed may wait.
constexpr double kCancelSeconds = 2.0;

// One wait on the spooler: what the tick found, so that it can be raised
// once libcups has returned.
struct Wait {
  Clock::time_point deadline;
  const std::function<void()>* onInterrupt = nullptr;
  bool broken = false;
  bool timedOut = false;
  std::exception_ptr thrown;

  bool failed() const { return broken || timedOut || thrown; }
};

// libcups asks whether to go on waiting: 1 goes on, 0 gives up.
int keepWaiting(http_t*, void* data) {
  Wait& wait = *static_cast<Wait*>(data);
  if (signal_flags::takeBreak()) {
    wait.broken = true;
    return 0;
  }
  if (*wait.onInterrupt) {
    try {
      (*wait.onInterrupt)();
    } catch (...) {
      wait.thrown = std::current_exception();
      return 0;
    }
  }
  if (Clock::now() >= wait.deadline) {
    wait.timedOut = true;
    return 0;
  }
  return 1;
}

struct HttpClose {
  void operator()(http_t* http) const { httpClose(http); }
};
struct DestFree {
  void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
struct DestInfoFree {
  void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};

}  // namespace

CupsPrinter::CupsPrinter(std::string queue, std::string jobTitle, std::chrono::milliseconds timeout,
                         std::function<void()> onInterrupt)
    : queue_(std::move(queue)),
      jobTitle_(std::move(jobTitle)),
      timeout_(timeout),
      onInterrupt_(std::move(onInterrupt)) {
  signal_flags::catchPrinterSignals();
}

std::string CupsPrinter::name() const {
  return queue_.empty() ? "cups" : "cups:" + queue_;
}

void CupsPrinter::printLine(std::string_view cp437) {
  if (signal_flags::takeBreak()) throw BreakRequested{};
  std::string page = page_;
  page.append(cp437);
  page += "\r\n";
  if (cp437.find('\f') == std::string_view::npos) {
    page_ = std::move(page);
    return;
  }
  send(page);  // the page stays collected until it is out
  page_.clear();
}

void CupsPrinter::send(const std::string& page) {
  Wait wait;
  wait.deadline = Clock::now() + timeout_;
  wait.onInterrupt = &onInterrupt_;
  const std::string printer = "printer " + name();
  // What the spooler said last, or what the wait found.
  const auto fail = [&](const std::string& what) {
    if (wait.thrown) std::rethrow_exception(wait.thrown);
    if (wait.broken) throw BreakRequested{};
    if (wait.timedOut) throw PrinterFault(printer + ": the print server answered nothing in time");
    throw PrinterFault(printer + ": " + what);
  };
  const auto spoolerError = [] { return std::string(cupsLastErrorString()); };

  // The server as libcups finds it (CUPS_SERVER, client.conf, the local
  // socket), reached within the connection time-out.
  const std::string server = cupsServer();
  const std::string where =
      server.front() == '/' ? server : server + ":" + std::to_string(ippPort());
  std::unique_ptr<http_t, HttpClose> http(
      httpConnect2(server.c_str(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 0, nullptr));
  if (!http) fail("print server " + where + " not found");
  int cancel = 0;
  if (httpReconnect2(http.get(), static_cast<int>(kConnectTimeout.count()), &cancel) != 0) {
    const int err = httpError(http.get());
    fail("print server " + where + " not reachable" +
         (err != 0 ? std::string(": ") + std::strerror(err) : std::string()));
  }
  httpSetTimeout(http.get(), kTickSeconds, keepWaiting, &wait);

  std::unique_ptr<cups_dest_t, DestFree> dest(
      cupsGetNamedDest(http.get(), queue_.empty() ? nullptr : queue_.c_str(), nullptr));
  if (!dest || wait.failed()) fail(spoolerError());
  std::unique_ptr<cups_dinfo_t, DestInfoFree> info(cupsCopyDestInfo(http.get(), dest.get()));
  if (!info || wait.failed()) fail(spoolerError());

  int job = 0;
  if (cupsCreateDestJob(http.get(), dest.get(), info.get(), &job, jobTitle_.c_str(), 0, nullptr) >
          IPP_STATUS_OK_EVENTS_COMPLETE ||
      job <= 0 || wait.failed()) {
    fail(spoolerError());
  }
  const bool sent =
      cupsStartDestDocument(http.get(), dest.get(), info.get(), job, "report", CUPS_FORMAT_TEXT, 0,
                            nullptr, 1) == HTTP_STATUS_CONTINUE &&
      !wait.failed() &&
      cupsWriteRequestData(http.get(), page.data(), page.size()) == HTTP_STATUS_CONTINUE &&
      !wait.failed() &&
      cupsFinishDestDocument(http.get(), dest.get(), info.get()) <= IPP_STATUS_OK_EVENTS_COMPLETE &&
      !wait.failed();
  if (!sent) {
    const std::string error = spoolerError();
    // A job begun but not complete must never print: it goes away. On a
    // connection that failed this may not reach the server, which then drops
    // the job that never got its document.
    httpSetTimeout(http.get(), kCancelSeconds, nullptr, nullptr);
    cupsCancelDestJob(http.get(), dest.get(), job);
    fail(error);
  }
}

}  // namespace console
