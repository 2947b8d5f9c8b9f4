/*
 * Opens a zip archive held in memory with libzip and unpacks its entries a piece at a time; a
 * failure to open or unpack becomes a WorkbookFault that carries libzip's message. readAll builds
 * on read, and read on open and Entry::next. The archive's unpacked_ is the one total that all its
 * entries add to, so the limit holds across them together, and it keeps the bytes of entries
 * already closed. An Entry refers back to its ZipArchive, which must therefore outlive it.
 */
#include "batch/input/zip_archive.h"

#include <zip.h>

#include <memory>

#include "batch/text/quoted_text.h"

namespace batch {

struct ZipArchive::Handle {
  zip_t* archive = nullptr;
  ~Handle() {
    // zip_discard closes the archive without writing anything back. The pointer is still null here
    // when the constructor threw before the archive was open.
    if (archive != nullptr) zip_discard(archive);
  }
};

ZipArchive::ZipArchive(std::string_view bytes) : zip_(std::make_unique<Handle>()) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to free the bytes, which stay the caller's.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (source == nullptr) {
    const std::string why = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw WorkbookFault("a damaged zip archive (" + why + ")");
  }
  zip_->archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (zip_->archive == nullptr) {
    // libzip takes over the source only when the open succeeds, so after a failure it is still
    // ours to free.
    zip_source_free(source);
    const std::string why = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw WorkbookFault("a damaged zip archive (" + why + ")");
  }
  zip_error_fini(&error);
}

ZipArchive::~ZipArchive() = default;

bool ZipArchive::has(const std::string& name) const {
  return zip_name_locate(zip_->archive, name.c_str(), 0) >= 0;
}

namespace {

zip_file_t* openFile(zip_t* archive, const std::string& name, zip_int64_t index) {
  zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
  if (file == nullptr) {
    throw WorkbookFault("the workbook's part " + quotedText(name) + " cannot be unpacked (" +
                        zip_strerror(archive) + ")");
  }
  return file;
}

}  // namespace

std::unique_ptr<ZipArchive::Entry> ZipArchive::open(const std::string& name) {
  const zip_int64_t index = zip_name_locate(zip_->archive, name.c_str(), 0);
  if (index < 0) throw WorkbookFault("the workbook has no part " + quotedText(name));
  zip_stat_t stat;
  zip_stat_init(&stat);
  // Asked before the entry is opened, so that a password gets its own message instead of the
  // general one of openFile.
  if (zip_stat_index(zip_->archive, static_cast<zip_uint64_t>(index), 0, &stat) == 0 &&
      (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE) {
    throw WorkbookFault("the workbook is encrypted (protected by a password): save it without one");
  }
  // std::make_unique cannot reach the private constructor, hence the plain new.
  return std::unique_ptr<Entry>(new Entry(*this, name, static_cast<std::uint64_t>(index),
                                          openFile(zip_->archive, name, index)));
}

ZipArchive::Entry::Entry(ZipArchive& archive, std::string name, std::uint64_t index, void* file)
    : archive_(archive),
      name_(std::move(name)),
      index_(index),
      file_(file),
      buffer_(std::make_unique_for_overwrite<char[]>(kPiece)) {}

ZipArchive::Entry::~Entry() {
  if (file_ != nullptr) zip_fclose(static_cast<zip_file_t*>(file_));
}

void ZipArchive::Entry::restart() {
  zip_fclose(static_cast<zip_file_t*>(file_));
  // Cleared first, because openFile may throw and the destructor would then close the same handle
  // twice.
  file_ = nullptr;
  archive_.unpacked_ -= unpacked_;
  unpacked_ = 0;
  file_ = openFile(archive_.zip_->archive, name_, static_cast<zip_int64_t>(index_));
}

std::string_view ZipArchive::Entry::next() {
  return {buffer_.get(), next(buffer_.get())};
}

std::size_t ZipArchive::Entry::next(char* into) {
  auto* file = static_cast<zip_file_t*>(file_);
  const zip_int64_t got = zip_fread(file, into, kPiece);
  if (got < 0) {
    throw WorkbookFault("the workbook's part " + quotedText(name_) + " is damaged (" +
                        zip_file_strerror(file) + ")");
  }
  unpacked_ += static_cast<std::size_t>(got);
  archive_.unpacked_ += static_cast<std::size_t>(got);
  // Checked after the read: exactly 256 MiB in all still passes, one byte more throws, and the
  // piece just read is not handed on.
  if (archive_.unpacked_ > kMaxUnpacked) {
    throw WorkbookFault("the workbook unpacks to more than " + std::to_string(kMaxUnpacked >> 20) +
                        " MiB (a zip bomb?): the rest is not read");
  }
  return static_cast<std::size_t>(got);
}

void ZipArchive::read(const std::string& name, const std::function<void(std::string_view)>& chunk) {
  const std::unique_ptr<Entry> entry = open(name);
  for (std::string_view piece = entry->next(); !piece.empty(); piece = entry->next()) chunk(piece);
}

std::string ZipArchive::readAll(const std::string& name) {
  std::string all;
  read(name, [&](std::string_view piece) { all += piece; });
  return all;
}

}  // namespace batch
