#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

// A zip archive held in memory (a workbook), its entries read by name
// within a bound on what they unpack to, and the fault of a workbook that
// cannot be read.
namespace batch {

// What is wrong with a workbook, as its message says it: the rest of it
// is not read.
class WorkbookFault : public std::runtime_error {
 public:
  explicit WorkbookFault(const std::string& why) : std::runtime_error(why) {}
};

class ZipArchive {
 public:
  // The most that all the entries read from one archive unpack to, together.
  static constexpr std::size_t kMaxUnpacked = std::size_t{256} << 20;
  // The size of the pieces an entry is unpacked in, the last but shorter.
  static constexpr std::size_t kPiece = std::size_t{1} << 16;

  // Opens the archive in `bytes`, which must outlive it. A damaged archive
  // is a WorkbookFault.
  explicit ZipArchive(std::string_view bytes);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // True when the archive holds an entry of that name.
  bool has(const std::string& name) const;

  // An entry being unpacked, a piece at a time.
  class Entry {
   public:
    ~Entry();
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    // The next piece of the unpacked bytes; empty at the end. Valid until
    // the next call. A damaged entry, or one that unpacks beyond what is
    // left of kMaxUnpacked, is a WorkbookFault.
    std::string_view next();
    // The same into `into` (kPiece bytes): the size of the piece, 0 at the end.
    std::size_t next(char* into);

    // Unpacks the entry again from its start; what it unpacked so far no
    // longer counts against kMaxUnpacked, so that the bytes read twice
    // count once.
    void restart();

   private:
    friend class ZipArchive;
    Entry(ZipArchive& archive, std::string name, std::uint64_t index, void* file);
    ZipArchive& archive_;
    std::string name_;
    std::uint64_t index_;
    void* file_;
    std::size_t unpacked_ = 0;  // by this entry, since its start
    std::unique_ptr<char[]> buffer_;
  };

  // Opens the entry of that name; a missing or encrypted one is a
  // WorkbookFault.
  std::unique_ptr<Entry> open(const std::string& name);

  // Hands the unpacked bytes of the entry to `chunk`, a piece at a time,
  // until its end.
  void read(const std::string& name, const std::function<void(std::string_view)>& chunk);

  // The whole entry, for the small parts of a workbook.
  std::string readAll(const std::string& name);

 private:
  struct Handle;
  std::unique_ptr<Handle> zip_;
  std::size_t unpacked_ = 0;
};

}  // namespace batch
