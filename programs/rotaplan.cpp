/*
 * Runs the batch program: the options are parsed, help or version is answered at once, and
 * otherwise the prepared options go to runBatch with the rows of both engines. What runBatch
 * returns becomes the exit status, and each kind of exception is turned into a message on standard
 * error and a status of its own.
 */
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <span>
#include <string>
#include <system_error>

#include "batch/run/batch_run.h"
#include "batch/run/exit_status.h"
#include "batch/run/help_text.h"
#include "batch/run/option_files.h"
#include "batch/run/options.h"
#include "batch/run/output_buffer.h"
#include "batch/run/standard_streams.h"
#include "core/version.h"
#include "programs/variants.h"

int main(int argc, char** argv) {
  const batch::StandardStreams streams = batch::keepStandardStreams();
  // A closed standard output is written as a descriptor that is not open.
  const int outFd = streams.outputClosed ? -1 : STDOUT_FILENO;
  try {
    batch::Options options = batch::parseOptions(
        std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
    options.running.standardInputClosed = streams.inputClosed;
    if (options.help || options.version) {
      // Written as the weeks are, so that a failed write is an error too.
      batch::OutputBuffer out(outFd);
      if (options.help) {
        out.text() = batch::helpText();
      } else {
        out.text() = "rotaplan ";
        out.text() += kVersion;
        out.text() += '\n';
      }
      // Flushed inside the try block, so that a write error thrown here reaches the handlers
      // below.
      out.flush();
      return batch::kExitDone;
    }
    const std::string notes = batch::prepareOptions(options);
    // The notes go to standard error, which keeps them out of the results.
    std::fputs(notes.c_str(), stderr);
    return batch::runBatch(options, {rotaplan4Variant(), rotaplan5Variant()}, outFd);
  } catch (const batch::UsageError& e) {
    std::fprintf(stderr, "rotaplan: %s\nTry 'rotaplan --help' for more.\n", e.what());
    return batch::kExitUsage;
  } catch (const std::system_error& e) {
    // This handler stands before the one for std::exception, the base of std::system_error,
    // because the first match wins.
    std::fprintf(stderr, "rotaplan: cannot write the output: %s\n", e.code().message().c_str());
    return batch::kExitBadInput;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "rotaplan: internal error, please report it: %s\n", e.what());
    return batch::kExitInternal;
  }
}
