#pragma once

#include "batch/options.h"

// Works out every week of the inputs named in the options and writes their
// output, whole week by whole week, to outFd. A bad line, a week over the
// limit or an unreadable file is reported on standard error with its file
// name (and line number) and passed over. Gives back the exit status: 0 when
// everything was worked out, 1 otherwise. A failure to write the output
// throws std::system_error.
int runBatch(const Options& options, int outFd);
