/*
 * Builds file names for calendars out of free text and writes the files into a folder held open by
 * its descriptor. A name joins the week's id, the reduced label, the padded position and the
 * reduced operator name; the folder object then creates or truncates that name relative to its
 * descriptor. A folder that cannot be opened raises a system_error, a file that cannot be written
 * a BadWeek.
 */
#include "batch/formats/calendar_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "batch/text/number_text.h"
#include "batch/text/utf8.h"
#include "core/fault.h"

namespace batch {

namespace {

// The code point of the valid UTF-8 sequence of `length` bytes at text[i].
char32_t codePointAt(std::string_view text, std::size_t i, std::size_t length) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  // Each continuation byte adds six bits: C3 A9 gives 3 << 6 | 0x29 = 0xE9, é. Any length other
  // than 2 or 3 is read as 4, so one-byte text must not come here.
  switch (length) {
    case 2:
      return (char32_t{byte(0)} & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3:
      return (char32_t{byte(0)} & 0x0F) << 12 | (char32_t{byte(1)} & 0x3F) << 6 | (byte(2) & 0x3F);
    default:
      return (char32_t{byte(0)} & 0x07) << 18 | (char32_t{byte(1)} & 0x3F) << 12 |
             (char32_t{byte(2)} & 0x3F) << 6 | (byte(3) & 0x3F);
  }
}

// The letters beyond ASCII that a file name keeps: the Latin letters of
// Latin-1 and Latin Extended-A and -B (not the signs × and ÷), the Greek
// and the Cyrillic blocks' letters. None of them is a separator, a control
// or a format character on any system.
bool isKeptLetter(char32_t c) {
  if (c >= 0xC0 && c <= 0x24F) return c != 0xD7 && c != 0xF7;
  if (c >= 0x386 && c <= 0x3FF) return c != 0x387;
  return c >= 0x400 && c <= 0x481;
}

bool isAsciiLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

std::string fileNamePart(std::string_view text) {
  std::string part;
  bool gap = false;  // other characters since the last one kept
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    std::size_t length = byte < 0x80 ? 1 : utf8Length(text, i);
    const bool kept = length == 1  ? isAsciiLetterOrDigit(text[i])
                      : length > 1 ? isKeptLetter(codePointAt(text, i, length))
                                   : false;
    // A length of 0 marks bytes that form no valid sequence; stepping over one byte keeps the loop
    // moving and tries the next as a start.
    if (length == 0) length = 1;
    if (!kept) {
      gap = true;
      i += length;
      continue;
    }
    // The dash that is due counts toward the limit, and a letter goes in whole or not at all, so a
    // cut splits no UTF-8 sequence. At 63 bytes with a gap pending, a one-byte letter would make
    // 65, so the part ends there without a trailing dash.
    if (part.size() + (gap && !part.empty() ? 1 : 0) + length > kNamePartBytes) break;
    if (gap && !part.empty()) part += '-';
    gap = false;
    part.append(text.substr(i, length));
    i += length;
  }
  return part;
}

std::string calendarFileName(const WeekSource& source, std::size_t position, std::size_t n,
                             std::string_view operatorName) {
  std::string name = "w";
  appendNumber(name, source.input);
  name += '-';
  appendNumber(name, static_cast<Count>(source.line));
  if (const std::string label = fileNamePart(source.label); !label.empty()) {
    name += '_';
    name += label;
  }
  name += '_';
  const std::string number = std::to_string(position), digits = std::to_string(n);
  // Position 7 of 12 becomes 07, so a week's names sort in the order of positions.
  if (number.size() < digits.size()) name.append(digits.size() - number.size(), '0');
  name += number;
  if (const std::string who = fileNamePart(operatorName); !who.empty()) {
    name += '_';
    name += who;
  }
  name += ".ics";
  return name;
}

CalendarFolder::CalendarFolder(const std::string& path)
    : fd_(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  // Throwing from the constructor means the destructor does not run, so close is not called on a
  // negative descriptor.
  if (fd_ < 0) throw std::system_error(errno, std::generic_category(), path);
}

CalendarFolder::~CalendarFolder() {
  ::close(fd_);
}

void CalendarFolder::write(const std::string& name, std::string_view text) const {
  const auto fault = [&](int error) {
    return BadWeek("cannot write the calendar " + name + ": " + std::strerror(error));
  };
  const int fd =
      ::openat(fd_, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) throw fault(errno);
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    // Interrupted before a byte was written: the same text is tried again.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // errno is saved before close can overwrite it; a write of zero bytes sets none and is
      // reported as EIO.
      const int error = written < 0 ? errno : EIO;
      ::close(fd);
      throw fault(error);
    }
    // write may take only part of the text; the rest goes round again.
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  // Some file systems report a failed write only at close, so its result counts too.
  if (::close(fd) != 0) throw fault(errno);
}

}  // namespace batch
