#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "batch/input/line_reader.h"
#include "batch/input/record_reader.h"
#include "batch/run/options.h"
#include "batch/run/run_stop.h"
#include "batch/run/week_work.h"

namespace batch {

// The inputs of a run read in order, record by record, for the way the run
// works them (in one thread or in many).

// Where the records go. record: one record of an input, with its source
// (kept alive for as long as the record needs it) and the bytes of all the
// inputs read so far. fault: an input that cannot be opened or read, with
// what is wrong.
struct RecordSink {
  std::function<void(const std::shared_ptr<const InputSource>&, const InputRecord&, std::size_t)>
      record;
  std::function<void(const std::shared_ptr<const InputSource>&, const std::string&)> fault;
};

// A sink's way to end the reading early: thrown by record(), caught by the run.
struct RunStopped {};

// Reads the inputs of the options (standard input when none is named) and
// hands every record to the sink, until their end or until the run is
// asked to stop. wait: what the reading does while an input has nothing ready.
void readInputs(const Options& options, const InputWait& wait, const RunStop& stop,
                const RecordSink& sink);

// The size in bytes of all the inputs, when each is a regular file.
std::optional<std::size_t> inputBytes(const Options& options);

}  // namespace batch
