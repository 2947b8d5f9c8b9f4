#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "batch/formats/format.h"
#include "batch/input/record_reader.h"
#include "batch/input/week_record.h"
#include "batch/run/exit_status.h"
#include "batch/run/options.h"
#include "batch/run/run_inputs.h"
#include "batch/run/run_variants.h"
#include "planning/week/week_answer.h"

// The one place where a week becomes text, and the messages of its faults.
namespace batch {

// Appends "rotaplan: WHERE: WHAT" and a line feed: a message as standard
// error shows it.
void appendMessage(std::string& messages, std::string_view where, std::string_view what);

// Works one record after another into text: reads its week, has the
// planner answer it and has the run's format write the answer. Each thread
// that works weeks has its own, with its own planners and writer. The
// options outlive it: the planner's questions point to their rules.
//
//   WeekWork work(options, variants);
//   const ExitStatus status = work.record(source, record, out, messages);
class WeekWork {
 public:
  WeekWork(const Options& options, const Variants& variants);
  ~WeekWork();
  WeekWork(const WeekWork&) = delete;
  WeekWork& operator=(const WeekWork&) = delete;

  // The text a run's output starts with (the csv header, the head of the
  // board), and the text it ends with (the end of the board), if any.
  void appendHeader(std::string& out) const { writer_->appendHeader(out); }
  void appendFooter(std::string& out) const { writer_->appendFooter(out); }

  // Appends the record's output to `out`, whole or not at all, and its
  // messages to `messages`. Gives back kExitDone (also for a warning: a
  // row passed over on purpose, such as a row of totals, leaves the exit
  // status as it is), kExitBadInput for a record that is no week (or a
  // fault of the input), or kExitInternal.
  ExitStatus record(const InputSource& source, const InputRecord& record, std::string& out,
                    std::string& messages);

 private:
  class Side;
  void write(std::string& out, const Week& week, const WeekSource& source);

  const bool compare_;
  const planning::Questions asked_;
  std::unique_ptr<Side> side_;  // the variant of the options; the 4-day one when comparing
  std::unique_ptr<Side> five_;  // the 5-day one when comparing
  std::unique_ptr<FormatWriter> writer_;
  RowScratch scratch_;
  std::string sourceText_;  // the record's source: FILE:LINE
};

}  // namespace batch
