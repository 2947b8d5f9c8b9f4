#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "batch/input/input_record.h"
#include "batch/input/line_reader.h"
#include "batch/input/record_reader.h"
#include "batch/input/sheet_form.h"
#include "batch/run/options.h"
#include "batch/run/run_stop.h"

// The inputs of a run read in order, record by record, for the way the run
// works them (in one thread or in many), and where their records come from.
namespace batch {

// Where the records of one input come from, as their messages and sources
// show it.
struct InputSource {
  std::string where;  // the input's name as messages show it ("-" for standard input)
  std::string sheet;  // the sheet of a workbook, as it is named; empty for text
  // where and ':', the start of every record's source; for a workbook's
  // sheet where, its name (as messages show it) and ':' ("depots.xlsx:Depots:")
  std::string prefix;
  bool csvPlain = false;  // the prefix holds nothing that a CSV field quotes
  SheetForm form;         // how its records are read
  int ordinal = 0;        // the input's place among the run's inputs, from 1
};

// The source of an input named `name` (kStandardInput for standard input),
// the ordinal-th of the run, and of its sheet when it is a workbook.
InputSource inputSourceOf(const std::string& name, int ordinal = 0, std::string_view sheet = {});

// Where the records go. record: one record of an input, with its source
// (kept alive for as long as the record needs it) and the bytes of all the
// inputs read so far. fault: an input that cannot be opened or read, with
// what is wrong. lines, when set: whole lines of an input whose records a
// reader in memory gives (RecordReader::nextLines), at most linesWanted() of
// them at once, with their source and the bytes read so far.
struct RecordSink {
  using Source = std::shared_ptr<const InputSource>;
  std::function<void(const Source&, const InputRecord&, std::size_t)> record;
  std::function<void(const Source&, const std::string&)> fault;
  std::function<void(const Source&, const InputLines&, std::size_t)> lines;
  std::function<std::size_t()> linesWanted;
};

// A sink's way to end the reading early: thrown by record(), caught by the run.
struct RunStopped {};

// Reads the inputs of the run (standard input when none is named) and
// hands every record to the sink, until their end or until the run is
// asked to stop. wait: what the reading does while an input has nothing ready.
void readInputs(const Running& running, const InputWait& wait, const RunStop& stop,
                const RecordSink& sink);

// The size in bytes of all the inputs, when each is a regular file.
std::optional<std::size_t> inputBytes(const Running& running);

}  // namespace batch
