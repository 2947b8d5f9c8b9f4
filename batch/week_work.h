#pragma once

#include <memory>
#include <string>

#include "batch/batch_run.h"
#include "batch/options.h"
#include "batch/record_reader.h"
#include "batch/sheet_form.h"
#include "batch/week_record.h"
#include "planning/week/week_answer.h"

// Where the records of one input come from, as their messages and sources
// show it.
struct InputSource {
  std::string where;      // the input's name as messages show it ("-" for standard input)
  std::string prefix;     // where and ':', the start of every record's source
  bool csvPlain = false;  // the prefix holds nothing that a CSV field quotes
  SheetForm form;         // how its records are read
  int ordinal = 0;        // the input's place among the run's inputs, from 1
};

// The source of an input named `name` (kStandardInput for standard input),
// the ordinal-th of the run.
InputSource inputSourceOf(const std::string& name, int ordinal = 0);

// Appends "rotaplan: WHERE: WHAT" and a line feed: a message as standard
// error shows it.
void appendMessage(std::string& messages, std::string_view where, std::string_view what);

// Works one record after another into text: reads its week, has the
// planner answer it and renders the answer in the run's format. The one
// place where a week becomes text; each thread that works weeks has its
// own, with its own planners.
//
//   WeekWork work(options, variants);
//   const ExitStatus status = work.record(source, record, out, messages);
class WeekWork {
 public:
  WeekWork(const Options& options, const Variants& variants);
  ~WeekWork();
  WeekWork(const WeekWork&) = delete;
  WeekWork& operator=(const WeekWork&) = delete;

  // The lines a run's output starts with (the csv header, the head of the
  // board), and those it ends with (the end of the board), if any.
  void appendHeader(std::string& out) const;
  void appendFooter(std::string& out) const;

  // Appends the record's output to `out`, whole or not at all, and its
  // messages to `messages`. Gives back kExitDone, kExitBadInput for a
  // record that is no week (or a fault of the input), or kExitInternal.
  ExitStatus record(const InputSource& source, const InputRecord& record, std::string& out,
                    std::string& messages);

 private:
  class Side;
  void write(std::string& out, const Week& week, const std::string_view label);
  void compare(std::string& out, const Week& week, const std::string_view label);

  const Options& options_;
  const planning::Questions asked_;
  std::unique_ptr<Side> side_;  // the variant of the options; the 4-day one when comparing
  std::unique_ptr<Side> five_;  // the 5-day one when comparing
  RowScratch scratch_;
  std::string sourceText_;  // the record's source: FILE:LINE
  bool sourcePlain_ = false;
  std::string boardId_;  // the record's id on the board: its input's ordinal and its line
};
