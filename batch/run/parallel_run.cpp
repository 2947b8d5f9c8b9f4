#include "batch/run/parallel_run.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "batch/run/output_buffer.h"
#include "batch/run/run_inputs.h"
#include "batch/run/week_work.h"

namespace batch {

namespace {

using Clock = std::chrono::steady_clock;

// The size of a block: it aims at kBlockOutput bytes of output, as the
// blocks worked so far make per record, within these bounds.
constexpr std::size_t kBlockOutput = 256 << 10;
constexpr std::size_t kBlockRecordsMax = 8192;
constexpr std::size_t kBlockInputMax = 1 << 20;
constexpr std::size_t kFirstBytesPerRecord = 512;
// Blocks under way (read, being worked, or waiting to be written) per worker.
constexpr std::size_t kBlocksPerWorker = 8;
// How long a worker works before it hands on the records it has finished,
// and the most output it holds before it does.
constexpr auto kPieceTime = std::chrono::milliseconds(20);
constexpr std::size_t kPieceOutput = 2 * kBlockOutput;
// Pieces written whose room is kept for new ones, per worker.
constexpr std::size_t kSparePerWorker = 2;
// How long a wait lasts before it looks again whether the run is to stop.
constexpr auto kStopCheck = std::chrono::milliseconds(50);

// The output of some records of a block, one after another, whole records
// only, with where each record's output and messages end, so that the
// writer writes them as one thread does, record by record.
struct Piece {
  std::string out;
  std::string messages;
  std::vector<std::uint32_t> ends;                            // of each record's output
  std::vector<std::pair<std::uint32_t, std::uint32_t>> said;  // record, end of its messages
  ExitStatus status = kExitDone;
  long records = 0;

  // Empty again, its room kept for the next piece.
  void clear() {
    out.clear();
    messages.clear();
    ends.clear();
    said.clear();
    status = kExitDone;
    records = 0;
  }
};

// Records of the inputs, and whole lines of them, one after another, and
// what working them gave.
struct Block {
  enum class Kind : std::uint8_t { kRecord, kFault, kWarning, kLines };
  struct Entry {
    std::uint32_t source;  // in sources
    long line;             // of the record, or the first of the lines
    std::size_t at;        // the record's text (or fault, warning, lines) in text
    std::size_t size;
    Kind kind;
  };

  void add(const std::shared_ptr<const InputSource>& source, long line, std::string_view body,
           Kind kind, std::size_t count) {
    if (sources.empty() || sources.back() != source) sources.push_back(source);
    entries.push_back(
        {static_cast<std::uint32_t>(sources.size() - 1), line, text.size(), body.size(), kind});
    text.append(body);
    records += count;
  }

  std::vector<std::shared_ptr<const InputSource>> sources;
  std::vector<Entry> entries;
  std::string text;
  std::size_t records = 0;    // the records and lines it holds
  std::size_t bytesRead = 0;  // of all the inputs, once its last record was read

  // Guarded by the run's mutex.
  std::vector<Piece> pieces;  // finished, in order
  std::size_t written = 0;    // of the pieces
  bool done = false;          // every record is in the pieces
};

class Pipeline {
 public:
  Pipeline(const Options& options, const Variants& variants, int outFd, int jobs, RunStop& stop,
           Progress& progress)
      : options_(options),
        variants_(variants),
        outFd_(outFd),
        jobs_(jobs),
        stop_(stop),
        progress_(progress),
        pieceEachRecord_(::isatty(outFd) == 1),
        outputHeld_(kBlocksPerWorker * static_cast<std::size_t>(jobs) * kBlockOutput) {}

  int run() {
    // The first worker's planners are made here, for the header; the
    // others' in their own threads, at the same time.
    WeekWork first(options_, variants_);
    std::string header, footer;
    first.appendHeader(header);
    first.appendFooter(footer);

    std::thread writer([&] { write(header, footer); });
    std::vector<std::thread> workers;
    workers.emplace_back([this, &first] { work(first); });
    for (int i = 1; i < jobs_; ++i) {
      workers.emplace_back([this] {
        WeekWork own(options_, variants_);
        work(own);
      });
    }
    read();
    for (std::thread& t : workers) t.join();
    {
      const std::lock_guard lock(mutex_);
      workersGone_ = true;
    }
    pieceReady_.notify_all();
    writer.join();
    if (workFault_) std::rethrow_exception(workFault_);
    if (writeFault_) std::rethrow_exception(writeFault_);
    return status_;
  }

 private:
  // This thread: the inputs into blocks, whole lines where the reader can
  // give them (RecordReader::nextLines), for the workers to cut into
  // records, and records one by one where it cannot.
  void read() {
    current_ = std::make_shared<Block>();
    const auto added = [&](std::size_t bytesRead) {
      current_->bytesRead = bytesRead;
      if (current_->records >= blockRecords() || current_->text.size() >= kBlockInputMax) {
        dispatch();
      }
      if (stop_.requested()) throw RunStopped();
    };
    RecordSink sink;
    sink.record = [&](const std::shared_ptr<const InputSource>& source, const InputRecord& record,
                      std::size_t bytesRead) {
      if (!record.fault.empty()) {
        current_->add(source, record.line, record.fault, Block::Kind::kFault, 1);
      } else if (!record.warning.empty()) {
        current_->add(source, record.line, record.warning, Block::Kind::kWarning, 1);
      } else {
        current_->add(source, record.line, record.text, Block::Kind::kRecord, 1);
      }
      added(bytesRead);
    };
    sink.lines = [&](const std::shared_ptr<const InputSource>& source, const InputLines& lines,
                     std::size_t bytesRead) {
      current_->add(source, lines.firstRow, lines.text, Block::Kind::kLines,
                    static_cast<std::size_t>(lines.rows));
      added(bytesRead);
    };
    sink.linesWanted = [&] {
      const std::size_t wanted = blockRecords();
      return wanted > current_->records ? wanted - current_->records : 1;
    };
    sink.fault = [&](const std::shared_ptr<const InputSource>& source, const std::string& what) {
      current_->add(source, 0, what, Block::Kind::kFault, 1);
    };
    const InputWait wait{[&] { dispatch(); }, stop_.fd()};
    try {
      readInputs(options_.running, wait, stop_, sink);
    } catch (const RunStopped&) {
    }
    dispatch();
    {
      const std::lock_guard lock(mutex_);
      inputDone_ = true;
    }
    workReady_.notify_all();
  }

  std::size_t blockRecords() const {
    const std::size_t perRecord = std::max<std::size_t>(bytesPerRecord_.load(), 1);
    return std::clamp<std::size_t>(kBlockOutput / perRecord, 1, kBlockRecordsMax);
  }

  // Hands the block being read to the workers, once there is room.
  void dispatch() {
    if (current_->entries.empty()) return;
    {
      std::unique_lock lock(mutex_);
      const std::size_t room = kBlocksPerWorker * static_cast<std::size_t>(jobs_) + 1;
      while (order_.size() >= room && !stop_.requested()) roomReady_.wait_for(lock, kStopCheck);
      if (stop_.requested()) return;
      order_.push_back(current_);
      todo_.push_back(current_);
    }
    workReady_.notify_one();
    current_ = std::make_shared<Block>();
  }

  // A worker: block after block, record after record.
  void work(WeekWork& work) {
    for (;;) {
      std::shared_ptr<Block> block;
      {
        std::unique_lock lock(mutex_);
        while (todo_.empty() && !inputDone_ && !stop_.requested())
          workReady_.wait_for(lock, kStopCheck);
        if (todo_.empty() || stop_.requested()) return;
        block = std::move(todo_.front());
        todo_.pop_front();
      }
      try {
        workBlock(work, *block);
      } catch (...) {  // not a fault of a week (those are messages): the run ends
        const std::lock_guard lock(mutex_);
        if (!workFault_) workFault_ = std::current_exception();
        stop_.stopForFault();
        return;
      }
    }
  }

  void workBlock(WeekWork& work, Block& block) {
    waitForRoom(block);
    Piece piece;
    {
      const std::lock_guard lock(mutex_);
      takeSpare(piece);
    }
    Clock::time_point handOn = Clock::now() + kPieceTime;
    // Works one record; false once the run is to stop.
    const auto one = [&](const InputSource& source, const InputRecord& record) {
      if (stop_.requested()) return false;
      const std::size_t said = piece.messages.size();
      piece.status = std::max(piece.status, work.record(source, record, piece.out, piece.messages));
      piece.ends.push_back(static_cast<std::uint32_t>(piece.out.size()));
      if (piece.messages.size() != said) {
        piece.said.emplace_back(static_cast<std::uint32_t>(piece.records),
                                static_cast<std::uint32_t>(piece.messages.size()));
      }
      ++piece.records;
      if (pieceEachRecord_ || piece.out.size() >= kPieceOutput ||
          ((piece.records & 15) == 0 && Clock::now() >= handOn)) {
        handOn = Clock::now() + kPieceTime;
        handOver(block, piece, false);
        waitForRoom(block);
      }
      return true;
    };
    bool cut = false;
    for (const Block::Entry& e : block.entries) {
      const InputSource& source = *block.sources[e.source];
      const std::string_view body = std::string_view(block.text).substr(e.at, e.size);
      if (e.kind == Block::Kind::kLines) {
        RecordReader reader(body, source.form, e.line);
        std::optional<InputRecord> record;
        while (!cut && (record = reader.next())) cut = !one(source, *record);
      } else {
        InputRecord record;
        record.line = e.line;
        if (e.kind == Block::Kind::kFault) {
          record.fault.assign(body);
        } else if (e.kind == Block::Kind::kWarning) {
          record.warning.assign(body);
        } else {
          record.text = body;
        }
        cut = !one(source, record);
      }
      if (cut) break;
    }
    handOver(block, piece, !cut);
  }

  void handOver(Block& block, Piece& piece, bool last) {
    if (piece.records > 0) {
      const std::size_t perRecord = piece.out.size() / static_cast<std::size_t>(piece.records);
      bytesPerRecord_.store((bytesPerRecord_.load() * 3 + perRecord) / 4);
    }
    {
      const std::lock_guard lock(mutex_);
      held_ += piece.out.size();
      if (piece.records > 0 || !piece.messages.empty()) {
        block.pieces.push_back(std::move(piece));
        if (!last) takeSpare(piece);
      } else {
        piece.clear();
      }
      if (last) block.done = true;
    }
    pieceReady_.notify_one();
  }

  // Gives the piece the room of one written before, when there is one, so
  // that output is not copied as it grows nor its memory taken anew.
  // Called with the mutex held.
  void takeSpare(Piece& piece) {
    if (spare_.empty()) {
      piece = Piece{};
      piece.out.reserve(kBlockOutput + (kBlockOutput >> 2));
    } else {
      piece = std::move(spare_.back());
      spare_.pop_back();
    }
  }

  // Waits while the output not yet written is over its bound, unless the
  // block is the oldest one not written and the writer has taken all of
  // it: the writer then waits for this block alone, so it goes on.
  void waitForRoom(Block& block) {
    std::unique_lock lock(mutex_);
    while (held_ > outputHeld_ && !stop_.requested() &&
           !(order_.front().get() == &block && block.written == block.pieces.size())) {
      outputRoom_.wait_for(lock, kStopCheck);
    }
  }

  // The writer: the finished pieces in input order, written from where
  // they stand; a piece is given back once the buffer has written it.
  void write(const std::string& header, const std::string& footer) {
    try {
      OutputBuffer out(outFd_);
      out.text() = header;
      long records = 0;
      std::size_t bytesRead = 0;
      std::vector<Piece> pieces;
      std::deque<std::pair<Piece, std::size_t>> kept;  // and the writes() when it was collected
      const auto giveBack = [&] {
        if (kept.empty() || kept.front().second == out.writes()) return;
        const std::lock_guard lock(mutex_);
        while (!kept.empty() && kept.front().second < out.writes()) {
          Piece& piece = kept.front().first;
          held_ -= piece.out.size();
          if (spare_.size() < kSparePerWorker * static_cast<std::size_t>(jobs_)) {
            piece.clear();
            spare_.push_back(std::move(piece));
          }
          kept.pop_front();
        }
        outputRoom_.notify_all();
      };
      for (;;) {
        const bool more = nextPieces(pieces, bytesRead, out);
        for (Piece& next : pieces) {
          // Kept where it stays (a short text lies inside the string itself).
          kept.emplace_back(std::move(next), 0);
          const Piece& piece = kept.back().first;
          writePiece(out, piece);
          kept.back().second = out.writes();
          status_ = std::max(status_, piece.status);
          records += piece.records;
          giveBack();
        }
        pieces.clear();
        out.flushWhenDue();
        giveBack();
        progress_.update(records, bytesRead);
        if (!more) break;
      }
      out.append(footer);
      out.flush();
    } catch (...) {
      writeFault_ = std::current_exception();
      stop_.stopForFault();
    }
  }

  // Writes a piece as one thread writes its records: each record's output
  // into the buffer, the buffer written once it is full, then the record's
  // messages; so a failed write leaves the same messages written.
  void writePiece(OutputBuffer& out, const Piece& piece) {
    const std::string_view text = piece.out, messages = piece.messages;
    std::size_t from = 0, saidFrom = 0, next = 0;
    for (std::size_t i = 0; i < piece.ends.size(); ++i) {
      const bool says = next < piece.said.size() && piece.said[next].first == i;
      const std::size_t end = piece.ends[i];
      if (!says && !out.fullWith(end - from)) continue;  // collected with the next
      out.appendKept(text.substr(from, end - from));
      from = end;
      if (says) {
        progress_.message(messages.substr(saidFrom, piece.said[next].second - saidFrom));
        saidFrom = piece.said[next++].second;
      }
    }
    out.appendKept(text.substr(from));
  }

  // Takes the pieces that are next in order, waiting for them when there are
  // none, but no longer than the output may hold a week. Gives back false
  // once nothing more will come.
  bool nextPieces(std::vector<Piece>& pieces, std::size_t& bytesRead, const OutputBuffer& out) {
    std::unique_lock lock(mutex_);
    for (;;) {
      while (!order_.empty()) {
        Block& head = *order_.front();
        while (head.written < head.pieces.size())
          pieces.push_back(std::move(head.pieces[head.written++]));
        if (!head.done) break;
        bytesRead = head.bytesRead;
        order_.pop_front();
        roomReady_.notify_one();
        outputRoom_.notify_all();  // a block is the oldest now
      }
      if (!pieces.empty()) {
        outputRoom_.notify_all();  // the worker of the oldest block may go on
        return true;
      }
      if (workersGone_) return false;  // the rest was cut short, or never worked
      const auto held = out.sinceWrite();
      const auto wait = held < OutputBuffer::kHoldLimit ? OutputBuffer::kHoldLimit - held
                                                        : OutputBuffer::kHoldLimit;
      if (pieceReady_.wait_for(lock, wait) == std::cv_status::timeout) return true;
    }
  }

  const Options& options_;
  const Variants& variants_;
  const int outFd_;
  const int jobs_;
  RunStop& stop_;
  Progress& progress_;
  const bool pieceEachRecord_;      // the output is a terminal: every week at once
  const std::size_t outputHeld_;    // the most output worked and not yet written, about
  std::shared_ptr<Block> current_;  // being read
  std::atomic<std::size_t> bytesPerRecord_{kFirstBytesPerRecord};

  std::mutex mutex_;
  std::condition_variable workReady_, pieceReady_, roomReady_, outputRoom_;
  std::deque<std::shared_ptr<Block>> todo_;   // for the workers
  std::deque<std::shared_ptr<Block>> order_;  // not yet written, in input order
  std::size_t held_ = 0;                      // output in pieces not yet written
  std::vector<Piece> spare_;                  // written, their room kept
  bool inputDone_ = false;
  bool workersGone_ = false;
  // Only the writer's until it ends.
  ExitStatus status_ = kExitDone;
  std::exception_ptr writeFault_;
  std::exception_ptr workFault_;  // guarded by the mutex
};

}  // namespace

int runParallel(const Options& options, const Variants& variants, int outFd, int jobs,
                RunStop& stop, Progress& progress) {
  return Pipeline(options, variants, outFd, jobs, stop, progress).run();
}

}  // namespace batch
