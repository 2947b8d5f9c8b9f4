#pragma once

#include "batch/run/options.h"
#include "batch/run/run_variants.h"

// The run of rotaplan: every week of the inputs worked out and written.
namespace batch {

// Works out every week of the inputs named in the options and writes their
// output, whole week by whole week, to outFd. A bad line, a week over the
// limit or an unreadable file is reported on standard error with its file
// name (and line number) and passed over; so is a week that meets an
// internal error, with a message that asks for a report. Gives back the exit
// status (exit_status.h): kExitDone, kExitBadInput, or kExitInternal when any
// week met an internal error. A failure to write the output throws
// std::system_error.
int runBatch(const Options& options, const Variants& variants, int outFd);

}  // namespace batch
