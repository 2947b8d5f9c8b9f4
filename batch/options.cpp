#include "batch/options.h"

#include <string_view>

namespace {

OutputFormat formatNamed(std::string_view name) {
  if (name == "report") return OutputFormat::Report;
  if (name == "csv") return OutputFormat::Csv;
  if (name == "json") return OutputFormat::Json;
  throw UsageError("unknown format '" + std::string(name) + "' (report, csv or json)");
}

void chooseVariant(Options& options, int workDaysPerRun) {
  if (options.workDaysPerRun != 0 && options.workDaysPerRun != workDaysPerRun) {
    throw UsageError("--four and --five exclude each other");
  }
  options.workDaysPerRun = workDaysPerRun;
}

}  // namespace

Options parseOptions(std::span<const char* const> args) {
  Options options;
  bool onlyFiles = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (onlyFiles || arg == "-" || !arg.starts_with("-")) {
      options.files.emplace_back(arg);
    } else if (arg == "--") {
      onlyFiles = true;
    } else if (arg == "--four") {
      chooseVariant(options, 4);
    } else if (arg == "--five") {
      chooseVariant(options, 5);
    } else if (arg == "--best") {
      options.best = true;
    } else if (arg == "--format") {
      if (i + 1 == args.size()) throw UsageError("--format needs a value (report, csv or json)");
      options.format = formatNamed(args[++i]);
    } else if (arg.starts_with("--format=")) {
      options.format = formatNamed(arg.substr(9));
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else {
      throw UsageError("unknown option '" + std::string(arg) + "'");
    }
  }
  if (!options.help && !options.version && options.workDaysPerRun == 0) {
    throw UsageError("choose the week: --four or --five");
  }
  return options;
}

std::string usageText() {
  return "Usage: rotaplan (--four | --five) [--format report|csv|json] [--best] [FILE...]\n"
         "\n"
         "Works out the runs, extras and days-off patterns of every week read from the\n"
         "FILEs (or standard input when there are none, or for '-'), with the engine of\n"
         "rotaplan4 (--four: 4-day weeks) or rotaplan5 (--five: 5-day weeks).\n"
         "\n"
         "A week is one line of seven whole numbers 0..9999, the runs needed Monday to\n"
         "Sunday, separated by commas, blanks or tabs. Blank lines and lines starting\n"
         "with '#' are passed over.\n"
         "\n"
         "  --four, --five     the kind of week (one of them is required)\n"
         "  --format report    the printed page of each week (the default)\n"
         "  --format csv       a header line, then one line of values per week\n"
         "  --format json      one JSON object per line per week\n"
         "  --best             add the fewest split runs possible for the same days off\n"
         "                     and one assignment of patterns that reaches it\n"
         "  --help             show this text\n"
         "  --version          show the version\n"
         "\n"
         "Exit status: 0 when every week was worked out, 1 when a line or file could\n"
         "not be (each is reported on standard error; the other weeks are written),\n"
         "2 for a command line that cannot be followed.\n";
}
