#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "batch/formats/asked.h"
#include "batch/formats/calendar_date.h"
#include "batch/formats/format_table.h"

// What the command line asks for, in three parts: what is asked of the
// planner, how the answers are written and how the run goes; and the
// parser of the command line.
namespace batch {

// The most weeks worked at once that --jobs takes.
inline constexpr int kJobsMax = 256;

// The largest distance the nearest weeks are searched to.
inline constexpr int kExplainDistanceMax = 9;

// The name of standard input among the inputs, in messages and in sources.
inline constexpr char kStandardInput[] = "-";

// How the answers are written: the format, and the first day of the
// calendars (--start: they begin on the Monday on or after it).
struct Writing {
  const Format* format = &defaultFormat();
  std::optional<CalendarDay> start;
};

// How the run goes: the inputs (none: standard input; kStandardInput is
// standard input too), the separator of delimited files (none: found from
// each file), the weeks worked at once, the progress line.
struct Running {
  std::vector<std::string> files;
  std::optional<char> separator;
  int jobs = 1;  // 0: one per core
  enum class Progress { Auto, On, Off } progress = Progress::Auto;
  bool standardInputClosed = false;  // closed when the program started: it cannot be read
};

struct Options {
  Asked asked;
  Writing writing;
  Running running;
  bool help = false;
  bool version = false;
};

// A command line that cannot be followed; what() says why.
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& why) : std::runtime_error(why) {}
};

// Reads the arguments after the program name: long options, as
// --opt=value or --opt value, or any unambiguous abbreviation of them; -h
// and -V; "--" ends the options. Without --help or --version, exactly one of
// --four and --five is required, or --compare.
Options parseOptions(std::span<const char* const> args);

}  // namespace batch
