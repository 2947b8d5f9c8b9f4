/*
 * Carries a run from its options to an exit status, with the weeks worked either in this thread or
 * by runParallel. One RunStop and one Progress are made in runBatch and lent to whichever way is
 * taken. In the single thread, readInputs hands records and faults to a sink whose callbacks write
 * the week, report messages and raise the status. RunStopped is the exception that leaves the
 * reading early.
 */
#include "batch/run/batch_run.h"

#include <unistd.h>

#include <exception>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

#include "batch/run/exit_status.h"
#include "batch/run/output_buffer.h"
#include "batch/run/parallel_run.h"
#include "batch/run/progress.h"
#include "batch/run/run_inputs.h"
#include "batch/run/run_stop.h"
#include "batch/run/week_work.h"

namespace batch {

namespace {

Progress progressOf(const Options& options) {
  // Auto shows the line only when standard error is a terminal. The size of the inputs is asked
  // for only when there is a line to show it in.
  const bool shown =
      options.running.progress == Running::Progress::On ||
      (options.running.progress == Running::Progress::Auto && ::isatty(STDERR_FILENO) == 1);
  return Progress(STDERR_FILENO, shown, options.running.progress == Running::Progress::On,
                  shown ? inputBytes(options.running) : std::nullopt);
}

// Every week worked in this thread, one after another.
int runInline(const Options& options, const Variants& variants, int outFd, RunStop& stop,
              Progress& progress) {
  WeekWork work(options, variants);
  OutputBuffer out(outFd);
  work.appendHeader(out.text());
  ExitStatus status = kExitDone;
  long weeks = 0;
  std::string messages;
  RecordSink sink;
  sink.record = [&](const std::shared_ptr<const InputSource>& source, const InputRecord& record,
                    std::size_t bytesRead) {
    out.week([&](std::string& text) {
      // The worst status wins, which rests on the order of the ExitStatus values: after a bad line
      // (1) a good week (0) leaves it at 1.
      status = std::max(status, work.record(*source, record, text, messages));
    });
    if (!messages.empty()) {
      progress.message(messages);
      messages.clear();
    }
    out.flushWhenDue();
    progress.update(++weeks, bytesRead);
    // Asked only once the week is complete, so a stop never cuts a week in two.
    if (stop.requested()) throw RunStopped();
  };
  sink.fault = [&](const std::shared_ptr<const InputSource>& source, const std::string& what) {
    appendMessage(messages, source->where, what);
    progress.message(messages);
    messages.clear();
    status = std::max(status, kExitBadInput);
  };
  // The output written while the input has nothing more yet. A failed write
  // there is the output's fault, not the input's: it leaves the reading and
  // is thrown again once out of it.
  std::exception_ptr writeFault;
  const InputWait wait{[&] {
                         try {
                           out.flush();
                         } catch (const std::system_error&) {
                           writeFault = std::current_exception();
                           throw RunStopped();
                         }
                       },
                       stop.fd()};
  // A stop is an ordinary end of the reading: the footer and the weeks still buffered are written
  // after it.
  try {
    readInputs(options.running, wait, stop, sink);
  } catch (const RunStopped&) {
  }
  if (writeFault) std::rethrow_exception(writeFault);
  work.appendFooter(out.text());
  out.flush();
  return status;
}

}  // namespace

int runBatch(const Options& options, const Variants& variants, int outFd) {
  RunStop stop;
  Progress progress = progressOf(options);
  // hardware_concurrency may give 0 when the number of cores is unknown, hence at least one job.
  const int jobs = options.running.jobs > 0
                       ? options.running.jobs
                       : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  int status = kExitDone;
  try {
    status = jobs == 1 ? runInline(options, variants, outFd, stop, progress)
                       : runParallel(options, variants, outFd, jobs, stop, progress);
  } catch (...) {
    // Takes the progress line away before the exception leaves, so that a message about it starts
    // on a clean line.
    progress.clear();
    throw;
  }
  progress.clear();
  // A signal outranks whatever status the weeks gave: signal 2 gives 130.
  if (stop.signal() != 0) status = 128 + stop.signal();
  return status;
}

}  // namespace batch
