#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

enum class OutputFormat { Report, Csv, Json, Lines, LinesJson };

// The largest distance the nearest weeks are searched to.
inline constexpr int kExplainDistanceMax = 9;

// What the command line asks for.
struct Options {
  int workDaysPerRun = 0;  // 4 (--four) or 5 (--five); 0 when neither is given
  OutputFormat format = OutputFormat::Report;
  bool best = false;
  bool rotation = false;    // order each week's lines into a rotating roster
  int maxWorkDays = 6;      // the longest work stretch a rotation may have, 1..13
  bool compare = false;     // both variants side by side
  bool explain = false;     // why the split runs (sets best)
  int explainDistance = 3;  // how far the nearest weeks are searched
  bool help = false;
  bool version = false;
  std::vector<std::string> files;  // none: standard input; "-" is standard input too
};

// A command line that cannot be followed; what() says why.
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& why) : std::runtime_error(why) {}
};

// Reads the arguments after the program name. Without --help or --version,
// exactly one of --four and --five is required, or --compare.
Options parseOptions(std::span<const char* const> args);

// The text printed for --help.
std::string usageText();
