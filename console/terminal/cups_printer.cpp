#include "console/terminal/cups_printer.h"

#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "console/console.h"
#include "console/terminal/cups_library.h"
#include "console/terminal/signal_flags.h"
#include "console/terminal/spooler_faults.h"

namespace console {

// One sending of a page to the spooler, done by a thread of its own, so that
// the printing thread answers Ctrl-C, the terminal's signals and the time-out
// however long libcups waits. It ends by itself, with the spooler's answer.
struct CupsPrinter::Sending {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  std::string error;  // empty: the job is in the queue
};

namespace {

using Clock = std::chrono::steady_clock;

// How often the printing thread looks up while it waits for the sending.
constexpr std::chrono::milliseconds kTick{200};

const cups_library::Functions& cups() {
  return cups_library::spooler().call;
}

struct HttpClose {
  void operator()(http_t* http) const { cups().httpClose(http); }
};
struct DestFree {
  void operator()(cups_dest_t* dest) const { cups().cupsFreeDests(1, dest); }
};
struct DestInfoFree {
  void operator()(cups_dinfo_t* info) const { cups().cupsFreeDestInfo(info); }
};

// How long a connection of the program's own may take, made to learn why
// libcups could not connect.
constexpr std::chrono::milliseconds kProbeTimeout{1'000};

// Sends the page as one plain-text job; what went wrong, or nothing. A job
// the server has begun and that cannot be completed is cancelled, so that it
// never prints in part (on a connection that failed the cancel may not reach
// the server, which then drops the job that never got its document).
std::string sendJob(const std::string& queue, const std::string& title, const std::string& page,
                    std::chrono::milliseconds connectTimeout) {
  const cups_library::Functions& c = cups();
  // The server as libcups finds it (CUPS_SERVER, client.conf, the local
  // socket); libcups keeps its settings per thread, so each sending reads
  // them afresh.
  const std::string server = c.cupsServer();
  const std::string where =
      server.front() == '/' ? server : server + ":" + std::to_string(c.ippPort());
  std::unique_ptr<http_t, HttpClose> http(c.httpConnect2(
      server.c_str(), c.ippPort(), nullptr, AF_UNSPEC, c.cupsEncryption(), 1, 0, nullptr));
  if (!http) return "print server " + where + " not found";
  int cancel = 0;
  if (c.httpReconnect2(http.get(), static_cast<int>(connectTimeout.count()), &cancel) != 0) {
    return spooler_faults::connectFailure(
        where, spooler_faults::tryConnect(server, c.ippPort(), kProbeTimeout));
  }
  const auto spoolerError = [&c, &http, &queue] {
    return spooler_faults::requestFailure(c.httpError(http.get()), c.cupsLastError(),
                                          c.cupsLastErrorString(), queue.empty());
  };

  std::unique_ptr<cups_dest_t, DestFree> dest(
      c.cupsGetNamedDest(http.get(), queue.empty() ? nullptr : queue.c_str(), nullptr));
  if (!dest) return spoolerError();
  std::unique_ptr<cups_dinfo_t, DestInfoFree> info(c.cupsCopyDestInfo(http.get(), dest.get()));
  if (!info) return spoolerError();

  int job = 0;
  if (c.cupsCreateDestJob(http.get(), dest.get(), info.get(), &job, title.c_str(), 0, nullptr) >
          IPP_STATUS_OK_EVENTS_COMPLETE ||
      job <= 0) {
    return spoolerError();
  }
  const bool sent =
      c.cupsStartDestDocument(http.get(), dest.get(), info.get(), job, "report", CUPS_FORMAT_TEXT,
                              0, nullptr, 1) == HTTP_STATUS_CONTINUE &&
      c.cupsWriteRequestData(http.get(), page.data(), page.size()) == HTTP_STATUS_CONTINUE &&
      c.cupsFinishDestDocument(http.get(), dest.get(), info.get()) <= IPP_STATUS_OK_EVENTS_COMPLETE;
  if (sent) return {};
  const std::string error = spoolerError();
  c.cupsCancelDestJob(http.get(), dest.get(), job);
  return error;
}

}  // namespace

CupsPrinter::CupsPrinter(std::string queue, std::string jobTitle, std::chrono::milliseconds timeout,
                         std::function<void()> onInterrupt)
    : queue_(std::move(queue)),
      jobTitle_(std::move(jobTitle)),
      timeout_(timeout),
      onInterrupt_(std::move(onInterrupt)) {
  signal_flags::catchPrinterSignals();
}

// A sending still under way goes on by itself and ends with libcups' own
// time-outs.
CupsPrinter::~CupsPrinter() = default;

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

void CupsPrinter::start(const std::string& page) {
  auto sending = std::make_shared<Sending>();
  // The sending thread takes no signal: they are the printing thread's.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  try {
    std::thread([sending, queue = queue_, title = jobTitle_, page] {
      std::string error = sendJob(queue, title, page, kConnectTimeout);
      const std::lock_guard<std::mutex> lock(sending->mutex);
      sending->error = std::move(error);
      sending->done = true;
      sending->finished.notify_all();
    }).detach();
  } catch (...) {
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    throw PrinterFault(name(), ": the page cannot be sent now");
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  sending_ = std::move(sending);
}

void CupsPrinter::send(const std::string& page) {
  // A sending that did not end in time is waited for again, never repeated:
  // it may still reach the queue. The spooler's library is loaded for the
  // first page.
  if (!sending_) {
    const std::string& unloaded = cups_library::spooler().error;
    if (!unloaded.empty()) throw PrinterFault(name(), ": " + unloaded);
    start(page);
  }
  const Clock::time_point deadline = Clock::now() + timeout_;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(sending_->mutex);
      if (sending_->finished.wait_for(lock, kTick, [this] { return sending_->done; })) break;
    }
    if (signal_flags::takeBreak()) throw BreakRequested{};
    if (onInterrupt_) onInterrupt_();
    if (Clock::now() >= deadline) {
      throw PrinterFault(name(), ": the print server answered nothing in time");
    }
  }
  const std::string error = std::move(sending_->error);
  sending_.reset();
  if (!error.empty()) throw PrinterFault(name(), ": " + error);
}

}  // namespace console
