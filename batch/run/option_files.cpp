/*
 * Readies the things outside the command line that options point to, after parsing and before the
 * first week. prepareOptions reads the operators' names into the options, makes the calendar
 * folder and gives back a note on the start day. Faults leave as UsageError, so that they end the
 * run before any output. labelFault is the one check shared by names, depots and, from
 * options.cpp, the title.
 */
#include "batch/run/option_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "batch/input/week_line.h"
#include "batch/text/blanks.h"
#include "batch/text/quoted_text.h"

namespace batch {

namespace {

// The largest file of names read: far beyond the operators of any agency.
constexpr std::streamsize kOperatorsFileMax = 1 << 20;

std::string fileText(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw UsageError("--operators " + visibleText(file, 256) +
                     ": cannot read: " + std::strerror(errno));
  }
  // One byte more than allowed is asked for, which tells a file of just 1 MiB (1048576 bytes,
  // taken) from a longer one (1048577 read, refused) without reading the rest.
  std::string text(static_cast<std::size_t>(kOperatorsFileMax) + 1, '\0');
  in.read(text.data(), kOperatorsFileMax + 1);
  // A short file sets the fail and end bits, which is the usual case; only bad() means that the
  // reading itself failed.
  if (in.bad()) throw UsageError("--operators " + visibleText(file, 256) + ": cannot read");
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > static_cast<std::size_t>(kOperatorsFileMax)) {
    throw UsageError("--operators " + visibleText(file, 256) + ": more than " +
                     std::to_string(kOperatorsFileMax >> 20) + " MiB, no file of names");
  }
  return text;
}

// Empty when no start was given or it is a Monday. 2027-01-05, a Tuesday, is reported with Monday
// 2027-01-11.
std::string startNote(const Writing& writing) {
  if (!writing.start) return {};
  const CalendarDay monday = mondayOnOrAfter(*writing.start);
  if (monday == *writing.start) return {};
  std::string note = "rotaplan: --start ";
  appendIsoDate(note, *writing.start);
  note += " is a ";
  note += weekdayName(*writing.start);
  note += ": the first week is that of Monday ";
  appendIsoDate(note, monday);
  note += '\n';
  return note;
}

void makeFolder(const std::string& folder) {
  if (::mkdir(folder.c_str(), 0777) == 0) return;
  // Kept at once, because the stat below may overwrite errno.
  const int error = errno;
  struct stat status {};
  if (error == EEXIST && ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return;
  throw UsageError("--output-dir " + visibleText(folder, 256) + ": " +
                   (error == EEXIST
                        ? std::string("is there, and no folder")
                        : "cannot make the folder: " + std::string(std::strerror(error))));
}

}  // namespace

std::string labelFault(std::string_view noun, std::string_view text) {
  try {
    checkLabel(text);
  } catch (const BadWeek& e) {
    std::string why = e.what();
    constexpr std::string_view kLabel = "the label";
    // Puts the noun in place of the message's own opening, "the label"; a message that opens
    // otherwise stays as it is.
    if (why.starts_with(kLabel)) why.replace(0, kLabel.size(), "the " + std::string(noun));
    return why;
  }
  return {};
}

OperatorNames readOperatorNames(std::string_view text, std::string_view file) {
  OperatorNames operators;
  operators.given = true;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  // Points at the list that takes the next name. Adding a depot can move the depots in memory, so
  // the pointer is set anew right after each push_back.
  std::vector<std::string>* names = &operators.unlabelled;
  long number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a line feed gives npos: the whole rest is the line, and the text is then
    // emptied so that the loop ends.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    line = withoutCarriageReturn(line);
    if (isBlankOrComment(line)) continue;
    line = trimmed(line);
    const auto refuse = [&](const std::string& why) {
      throw UsageError("--operators " + visibleText(file, 256) + ":" + std::to_string(number) +
                       ": " + why);
    };
    if (line.ends_with(':')) {
      const std::string_view label = trimmed(line.substr(0, line.size() - 1));
      if (const std::string fault = labelFault("label", label); !fault.empty()) refuse(fault);
      for (const OperatorNames::Depot& depot : operators.depots) {
        if (depot.label == label) refuse("the depot " + quotedText(label, 60) + " is named twice");
      }
      operators.depots.push_back({std::string(label), {}});
      names = &operators.depots.back().names;
      continue;
    }
    if (const std::string fault = labelFault("name", line); !fault.empty()) refuse(fault);
    names->emplace_back(line);
  }
  return operators;
}

// The names are read before the folder is made, so a faulty names file leaves no new folder
// behind.
std::string prepareOptions(Options& options) {
  Writing& writing = options.writing;
  if (!writing.operatorsFile.empty()) {
    writing.operators = readOperatorNames(fileText(writing.operatorsFile), writing.operatorsFile);
  }
  if (!writing.calendarFolder.empty()) makeFolder(writing.calendarFolder);
  return startNote(writing);
}

}  // namespace batch
