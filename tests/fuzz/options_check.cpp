/*
 * Splits fuzz bytes into command-line arguments, parses them twice and names the first rule that
 * the outcome breaks. optionsViolation builds the arguments and runs batch::parseOptions; a usage
 * error is an accepted outcome as long as uncleanMessage has nothing to say about its text. When
 * both parses give options, sameOptions compares the two, and checkOptions then holds the first to
 * the ranges and combinations that the program can follow. An empty string stands for no broken
 * rule, and nothing is kept between calls.
 */
#include "tests/fuzz/options_check.h"

#include <optional>
#include <string_view>
#include <vector>

#include "batch/run/options.h"
#include "tests/fuzz/clean_message.h"

namespace fuzz {

using batch::Options;
using batch::UsageError;

namespace {

using batch::kExplainDistanceMax;
using batch::kJobsMax;

bool sameRules(const planning::LabourRules& a, const planning::LabourRules& b) {
  return a.weekendsOff.weekends == b.weekendsOff.weekends &&
         a.weekendsOff.weeks == b.weekendsOff.weeks &&
         a.blocks.minWorkDays == b.blocks.minWorkDays &&
         a.blocks.maxWorkDays == b.blocks.maxWorkDays &&
         a.blocks.minDaysOff == b.blocks.minDaysOff && a.blocks.maxDaysOff == b.blocks.maxDaysOff;
}

// Goes member by member, so an option added to Options has to be added here too, or a second parse
// that differs in it goes unnoticed. The format is compared as a pointer: two parses agree when
// both point at the same format.
bool sameOptions(const Options& a, const Options& b) {
  const batch::Asked &x = a.asked, &y = b.asked;
  return x.workDaysPerRun == y.workDaysPerRun && x.best == y.best && x.rotation == y.rotation &&
         sameRules(x.rules, y.rules) && x.cover == y.cover && x.compare == y.compare &&
         x.explain == y.explain && x.explainDistance == y.explainDistance &&
         a.writing.format == b.writing.format && a.writing.start == b.writing.start &&
         a.writing.title == b.writing.title && a.writing.operatorsFile == b.writing.operatorsFile &&
         a.writing.calendarFolder == b.writing.calendarFolder &&
         a.writing.position == b.writing.position && a.writing.weeks == b.writing.weeks &&
         a.help == b.help && a.version == b.version && a.running.files == b.running.files &&
         a.running.separator == b.running.separator && a.running.jobs == b.running.jobs &&
         a.running.progress == b.running.progress;
}

// The rules are tried in order and the first broken one is returned. The null check on the format
// has to stay ahead of the lines that read its name and what it takes.
std::string checkOptions(const Options& o) {
  const batch::Asked& a = o.asked;
  if (!o.help && !o.version && !a.compare && a.workDaysPerRun != 4 && a.workDaysPerRun != 5) {
    return "no kind of week";
  }
  // Zero gets past the check above with help, version or compare, where no kind of week need be
  // chosen; another value, such as 3 with compare, is still refused here.
  if (a.workDaysPerRun != 0 && a.workDaysPerRun != 4 && a.workDaysPerRun != 5)
    return "a kind of week of " + std::to_string(a.workDaysPerRun) + " days";
  if (o.running.jobs < 0 || o.running.jobs > kJobsMax) return "--jobs out of range";
  if (a.explainDistance < 0 || a.explainDistance > kExplainDistanceMax)
    return "--explain-distance out of range";
  const planning::BlockRules& b = a.rules.blocks;
  for (const int days : {b.minWorkDays, b.maxWorkDays, b.minDaysOff}) {
    if (days < 1 || days > 13) return "a block rule out of range";
  }
  // This maximum may go up to kNoBlockLimit, the value for no limit, so it is kept out of the loop
  // with the bound of 13.
  if (b.maxDaysOff < 1 || b.maxDaysOff > planning::kNoBlockLimit)
    return "--max-days-off out of range";
  if (b.minWorkDays > b.maxWorkDays || b.minDaysOff > b.maxDaysOff)
    return "a block rule upside down";
  const planning::WeekendRule& w = a.rules.weekendsOff;
  // Weekends are counted out of weeks: 2 of 4 passes, 5 of 4 fails. A rule that was not given is
  // not looked at.
  if (w.given() && (w.weekends < 1 || w.weekends > w.weeks || w.weeks > 52)) {
    return "--weekends-off out of range";
  }
  if (o.writing.format == nullptr) return "no format";
  const std::string_view format = o.writing.format->name;
  const batch::FormatTakes& takes = o.writing.format->takes;
  if (o.writing.start && !takes.start) return "--start with a format that takes none";
  if (o.writing.format->needsStart && !o.writing.start && !o.help && !o.version)
    return "no --start for a format that needs it";
  if (!o.writing.title.empty() && !takes.title) return "--title with a format that takes none";
  if (!o.writing.operatorsFile.empty() && (!takes.operators || !a.rotation))
    return "--operators without a format and a rotation that take names";
  if ((!o.writing.calendarFolder.empty() || o.writing.position != 0) && !takes.calendarFiles)
    return "--output-dir or --position with a format that takes neither";
  if (o.writing.weeks != 0 && !takes.weeks) return "--weeks with a format that takes none";
  if (o.writing.position < 0 || o.writing.position > 520 || o.writing.weeks < 0 ||
      o.writing.weeks > 520)
    return "--position or --weeks out of range";
  if (a.explain && !a.best) return "--explain without --best";
  const std::optional<char> separator = o.running.separator;
  if (separator && *separator != ',' && *separator != ';' && *separator != '\t') {
    return "a separator that is none";
  }
  const bool lines = format == "lines" || format == "lines-json";
  if (lines && (a.compare || a.explain || a.rotation))
    return "--format lines with an option it excludes";
  if (a.rotation && (a.compare || a.explain)) return "--rotation with an option it excludes";
  return {};
}

}  // namespace

std::string optionsViolation(std::span<const std::uint8_t> bytes) {
  // One argument exists from the start, so empty input gives a single empty argument, and two line
  // feeds in a row leave an empty one between them. The 64th argument ends at its line feed, and
  // the bytes after that are dropped.
  std::vector<std::string> args(1);
  for (const std::uint8_t b : bytes) {
    if (b == '\n') {
      if (args.size() == 64) break;
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(b);
    }
  }
  // The pointers lead into the strings of args, so they are taken once args has stopped growing;
  // an earlier one could dangle after a reallocation.
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  const auto parse = [&]() -> std::optional<Options> {
    try {
      return batch::parseOptions(argv);
    } catch (const UsageError& e) {
      // A throw from inside this handler passes its own try by and reaches the outer one, which
      // gives the text back as the violation. A refusal with a clean message becomes an empty
      // optional instead.
      if (std::string m = uncleanMessage(e.what()); !m.empty()) throw UsageError("!" + m);
      return std::nullopt;
    }
  };
  try {
    const std::optional<Options> first = parse();
    const std::optional<Options> again = parse();
    // One parse accepted and the other refused counts as a difference too. Once that is ruled out,
    // a value in first means one in again, so both can be dereferenced.
    if (first.has_value() != again.has_value() || (first && !sameOptions(*first, *again))) {
      return "other options on a second parse";
    }
    return first ? checkOptions(*first) : std::string();
  } catch (const UsageError& e) {
    return e.what();
  } catch (const std::exception& e) {
    return std::string("an exception that is no usage error: ") + e.what();
  }
}

}  // namespace fuzz
