#include "batch/input/workbook_reader.h"

namespace batch {

WorkbookReader::WorkbookReader(std::string bytes, std::optional<std::string> sheet, SheetXml xml)
    : reader_(std::move(bytes), std::move(sheet), xml), thread_([this] { read(); }) {}

WorkbookReader::~WorkbookReader() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void WorkbookReader::read() {
  for (;;) {
    Step step;
    try {
      step.read = reader_.step();
    } catch (...) {
      step.thrown = std::current_exception();
      step.read.ended = true;
    }
    const bool ended = step.read.ended;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stop_ || steps_.size() < kStepsAhead; });
      if (stop_) return;
      steps_.push_back(std::move(step));
    }
    changed_.notify_all();
    if (ended) return;
  }
}

std::optional<InputRecord> WorkbookReader::next() {
  for (;;) {
    if (given_ < row_.repeat) {
      const long number = row_.number + given_++;
      if (!row_.fault.empty()) {
        return InputRecord{number, {}, row_.fault, {}};
      }
      if (std::optional<InputRecord> record = table_.take(InputRecord{number, row_.text, {}, {}})) {
        return record;
      }
      continue;
    }
    if (taken_ < rows_.size()) {
      row_ = std::move(rows_[taken_++]);
      given_ = 0;
      continue;
    }
    if (ended_) return std::nullopt;
    Step step;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return !steps_.empty(); });
      step = std::move(steps_.front());
      steps_.pop_front();
    }
    changed_.notify_all();
    ended_ = step.read.ended;
    // What was thrown comes before the rows of its step, as it did in one
    // thread.
    if (step.thrown) std::rethrow_exception(step.thrown);
    rows_ = std::move(step.read.rows);
    taken_ = 0;
    sheet_ = std::move(step.read.sheet);
  }
}

}  // namespace batch
