#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "batch/formats/week_source.h"

// The calendars of --output-dir: a file per position, each named so that it
// is safe on every system whatever the label and the name hold, and written
// into the folder.
namespace batch {

// The name of the calendar file of a position (from 1) of a cycle of n
// lines: "w1-3_North-depot_07_Jane-Doe.ics". It starts with the week's id
// (the input's place among the inputs and the line, as the board's sections
// are named), so no two weeks share a name, and the position, padded to the
// digits of n, sets apart the positions of a week; the label and the
// operator (left out when empty) only make it readable. Of them only ASCII
// letters and digits and the letters of the Latin, Greek and Cyrillic blocks
// are kept, every run of other characters being one '-', none at either end,
// at most kNamePartBytes bytes each: the name never starts with a dot or a
// dash, holds no separator, control or reserved character, is no reserved
// device name of any system, and is far below 255 bytes.
std::string calendarFileName(const WeekSource& source, std::size_t position, std::size_t n,
                             std::string_view operatorName);

inline constexpr std::size_t kNamePartBytes = 64;

// The part of a file name made from a text: see calendarFileName.
std::string fileNamePart(std::string_view text);

// A folder that calendar files are written into, opened once. A file of
// the same name is replaced; a symbolic link in its place is not followed.
class CalendarFolder {
 public:
  explicit CalendarFolder(const std::string& path);
  ~CalendarFolder();
  CalendarFolder(const CalendarFolder&) = delete;
  CalendarFolder& operator=(const CalendarFolder&) = delete;

  // Writes the file whole; a failure is a BadWeek that names the file.
  void write(const std::string& name, std::string_view text) const;

 private:
  int fd_;
};

}  // namespace batch
