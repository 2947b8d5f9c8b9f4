#pragma once

#include "batch/run/exit_status.h"
#include "batch/run/options.h"
#include "batch/run/progress.h"
#include "batch/run/run_stop.h"
#include "batch/run/run_variants.h"

// The run on several threads at once (--jobs).
namespace batch {

// The weeks of a run worked by `jobs` threads at once, each with its own
// WeekWork, and written in input order: byte for byte what one thread
// writes, the messages in the same order, and on a failed write the same
// messages written before it. This thread reads the inputs into blocks:
// whole lines where the reader can cut them (RecordReader::nextLines says
// where), records one by one where it cannot. A worker cuts a block's lines
// into records and works them; a writer thread writes the finished records
// of the oldest block, a piece at a time, so that a slow block holds back no
// finished week for long. At most a few blocks per worker are under way,
// a block aims at a fixed size of output, and a worker waits while the
// output not yet written is over a few blocks' worth per worker, so memory
// stays bounded however slow the output.
// Gives back the exit status as runBatch does (without the signal's); a
// failed write throws std::system_error once every thread has ended.
int runParallel(const Options& options, const Variants& variants, int outFd, int jobs,
                RunStop& stop, Progress& progress);

}  // namespace batch
