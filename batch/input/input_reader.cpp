/*
 * Tells an input's kind from its first bytes on the first next(), then passes each call to the
 * workbook reader if one was made, otherwise to the text reader. The first look goes through
 * text_'s own lines, so text can then be read from its beginning. A refused input sets ended_,
 * which makes it give its one message and then nothing.
 */
#include "batch/input/input_reader.h"

#include <algorithm>

namespace batch {

namespace {

// A zip archive begins with a file's header, or with the end record when it holds no files.
constexpr std::string_view kZip = "PK\x03\x04";
constexpr std::string_view kEmptyZip = "PK\x05\x06";
constexpr std::string_view kCompoundFile = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
// The stream an encrypted Office Open XML workbook keeps its package in,
// in the compound file's directory (UTF-16).
constexpr std::string_view kEncryptedPackage =
    std::string_view("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32);

// Without a byte order mark, zeros in alternate bytes decide: "A;" in little-endian is 41 00 3B
// 00, zero at 1 and 3 only.
bool isUtf16(std::string_view start) {
  if (start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF")) return true;
  if (start.size() < 4) return false;
  const auto zero = [&](std::size_t i) { return start[i] == '\0'; };
  return (zero(1) && zero(3) && !zero(0) && !zero(2)) ||
         (zero(0) && zero(2) && !zero(1) && !zero(3));
}

}  // namespace

InputReader::InputReader(int fd, InputReading reading, InputWait wait)
    : text_(fd, reading.separator, std::move(wait)), sheetWanted_(std::move(reading.sheet)) {}

InputReader::~InputReader() = default;

// Looks at the first bytes: a workbook is read whole into memory, a kind
// that is not read is said once.
std::optional<InputRecord> InputReader::firstLook() {
  looked_ = true;
  // Eight bytes, the longest signature tested, are enough for the shorter ones too.
  const std::string_view start = text_.lines().start(kCompoundFile.size());
  const auto whole = [](std::string why) { return InputRecord{0, {}, std::move(why), {}}; };
  if (start.starts_with(kZip) || start.starts_with(kEmptyZip)) {
    std::string bytes;
    if (!text_.lines().readAll(bytes, kMaxWorkbook)) {
      // Without this the next call would go on to text_, as no workbook reader exists.
      ended_ = true;
      return whole("a workbook (zip archive) of more than " + std::to_string(kMaxWorkbook >> 20) +
                   " MiB, not read");
    }
    workbook_ = std::make_unique<WorkbookReader>(std::move(bytes), sheetWanted_);
    return std::nullopt;
  }
  if (start.starts_with(kCompoundFile)) {
    ended_ = true;
    std::string bytes;
    // The result is not needed: the file is refused either way, and the search only picks the
    // message.
    text_.lines().readAll(bytes, kMaxWorkbook);
    if (std::search(bytes.begin(), bytes.end(), kEncryptedPackage.begin(),
                    kEncryptedPackage.end()) != bytes.end()) {
      return whole("the workbook is encrypted (protected by a password): save it without one");
    }
    return whole(
        "an Excel 97-2003 workbook (.xls) or another old binary file, which rotaplan "
        "does not read: save it as .xlsx, .ods or CSV (UTF-8)");
  }
  if (isUtf16(start)) {
    ended_ = true;
    return whole(
        "UTF-16 text, which rotaplan does not read: save it as UTF-8 (a spreadsheet's "
        "Save As: Text CSV, character set Unicode (UTF-8)), or convert it with "
        "iconv -f UTF-16 -t UTF-8");
  }
  return std::nullopt;
}

std::optional<InputRecord> InputReader::next() {
  if (!looked_) {
    // An empty result here means the input can be read, not that it has ended.
    if (std::optional<InputRecord> said = firstLook()) return said;
  }
  if (ended_) return std::nullopt;
  return workbook_ ? workbook_->next() : text_.next();
}

std::optional<InputLines> InputReader::nextLines(std::size_t most, std::size_t mostBytes) {
  // Before the first next() the kind is unknown, and these lines could be a workbook's bytes.
  if (!looked_ || ended_ || workbook_) return std::nullopt;
  return text_.nextLines(most, mostBytes);
}

}  // namespace batch
