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
#include "batch/formats/writing.h"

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

// How the run goes: the inputs (none: standard input; kStandardInput is
// standard input too), the separator of delimited files (none: found from
// each file), the sheet of each workbook (none: its first), the weeks
// worked at once, the progress line.
struct Running {
  std::vector<std::string> files;
  std::optional<char> separator;
  std::optional<std::string> sheet;
  int jobs = 1;  // 0: one per core
  enum class Progress { Auto, On, Off } progress = Progress::Auto;
  bool standardInputClosed = false;  // closed when the program started: it cannot be read
};

struct Options {
  Asked asked;
  Writing writing = [] {
    Writing report;
    report.format = &defaultFormat();
    return report;
  }();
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
// --four and --five is required, or --compare. An option or format name
// that is none is refused with the nearest one, when one is near.
Options parseOptions(std::span<const char* const> args);

}  // namespace batch
