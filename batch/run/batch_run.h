#pragma once

#include "batch/run/options.h"
#include "output/variant.h"

namespace batch {

// The rows of the two variants a run works with.
struct Variants {
  const Variant& four;
  const Variant& five;
};

// The exit statuses of a run.
enum ExitStatus : int {
  kExitDone = 0,      // every week worked out and written
  kExitBadInput = 1,  // a bad line or an unreadable file (the other weeks are written)
  kExitUsage = 2,     // a command line that cannot be followed
  kExitInternal = 3,  // an internal error: a fault of the program, worth reporting
};

// Works out every week of the inputs named in the options and writes their
// output, whole week by whole week, to outFd. A bad line, a week over the
// limit or an unreadable file is reported on standard error with its file
// name (and line number) and passed over; so is a week that meets an
// internal error, with a message that asks for a report. Gives back the exit
// status: kExitDone, kExitBadInput, or kExitInternal when any week met an
// internal error. A failure to write the output throws std::system_error.
int runBatch(const Options& options, const Variants& variants, int outFd);

}  // namespace batch
