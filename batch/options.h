#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "batch/calendar_date.h"
#include "planning/rules/labour_rules.h"

enum class OutputFormat {
  Report,
  Csv,
  Json,
  Lines,
  LinesJson,
  // The roster board and the calendars of the rotation.
  Html,
  Ics,
};

// The most weeks worked at once that --jobs takes.
inline constexpr int kJobsMax = 256;

// The largest distance the nearest weeks are searched to.
inline constexpr int kExplainDistanceMax = 9;

// The name of standard input among the inputs, in messages and in sources.
inline constexpr char kStandardInput[] = "-";

// What the command line asks for.
struct Options {
  int workDaysPerRun = 0;  // 4 (--four) or 5 (--five); 0 when neither is given
  OutputFormat format = OutputFormat::Report;
  bool best = false;
  bool rotation = false;    // order each week's lines into a rotating roster
  bool cover = false;       // the fewest runs that leave no work uncovered
  planning::LabourRules rules;        // weekends off (any answer), blocks (with --rotation)
  bool compare = false;     // both variants side by side
  bool explain = false;     // why the split runs (sets best)
  int explainDistance = 3;  // how far the nearest weeks are searched
  // The roster board and the calendars of the rotation.
  std::optional<CalendarDay> start;  // --start: the calendars begin on the Monday on or after it

  bool help = false;
  bool version = false;
  // Reading and running: the separator of delimited files (none: found
  // from each file), the weeks worked at once, the progress line.
  std::optional<char> separator;
  int jobs = 1;  // 0: one per core
  enum class Progress { Auto, On, Off } progress = Progress::Auto;
  std::vector<std::string> files;  // none: standard input; kStandardInput is standard input too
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

// The forms of the command line, shown by --help and after a usage error.
std::string_view usageSynopsis();

// The text printed for --help: the synopsis, then what each option does.
std::string helpText();
