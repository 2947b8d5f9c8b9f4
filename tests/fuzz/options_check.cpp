#include "tests/fuzz/options_check.h"

#include <optional>
#include <string_view>
#include <vector>

#include "batch/options.h"
#include "tests/fuzz/clean_message.h"

namespace fuzz {
namespace {

bool sameRules(const planning::LabourRules& a, const planning::LabourRules& b) {
  return a.weekendsOff.weekends == b.weekendsOff.weekends &&
         a.weekendsOff.weeks == b.weekendsOff.weeks &&
         a.blocks.minWorkDays == b.blocks.minWorkDays &&
         a.blocks.maxWorkDays == b.blocks.maxWorkDays &&
         a.blocks.minDaysOff == b.blocks.minDaysOff && a.blocks.maxDaysOff == b.blocks.maxDaysOff;
}

bool sameOptions(const Options& a, const Options& b) {
  return a.workDaysPerRun == b.workDaysPerRun && a.format == b.format && a.best == b.best &&
         a.rotation == b.rotation && sameRules(a.rules, b.rules) && a.cover == b.cover &&
         a.start == b.start && a.compare == b.compare && a.explain == b.explain &&
         a.explainDistance == b.explainDistance && a.help == b.help && a.version == b.version &&
         a.files == b.files && a.separator == b.separator && a.jobs == b.jobs &&
         a.progress == b.progress;
}

std::string checkOptions(const Options& o) {
  if (!o.help && !o.version && !o.compare && o.workDaysPerRun != 4 && o.workDaysPerRun != 5) {
    return "no kind of week";
  }
  if (o.workDaysPerRun != 0 && o.workDaysPerRun != 4 && o.workDaysPerRun != 5)
    return "a kind of week of " + std::to_string(o.workDaysPerRun) + " days";
  if (o.jobs < 0 || o.jobs > kJobsMax) return "--jobs out of range";
  if (o.explainDistance < 0 || o.explainDistance > kExplainDistanceMax)
    return "--explain-distance out of range";
  const planning::BlockRules& b = o.rules.blocks;
  for (const int days : {b.minWorkDays, b.maxWorkDays, b.minDaysOff}) {
    if (days < 1 || days > 13) return "a block rule out of range";
  }
  if (b.maxDaysOff < 1 || b.maxDaysOff > planning::kNoBlockLimit) return "--max-days-off out of range";
  if (b.minWorkDays > b.maxWorkDays || b.minDaysOff > b.maxDaysOff)
    return "a block rule upside down";
  const planning::WeekendRule& w = o.rules.weekendsOff;
  if (w.given() && (w.weekends < 1 || w.weekends > w.weeks || w.weeks > 52)) {
    return "--weekends-off out of range";
  }
  if (o.start && o.format != OutputFormat::Ics) return "--start without ics";
  if (o.explain && !o.best) return "--explain without --best";
  if (o.separator && *o.separator != ',' && *o.separator != ';' && *o.separator != '\t') {
    return "a separator that is none";
  }
  const bool lines = o.format == OutputFormat::Lines || o.format == OutputFormat::LinesJson;
  if (lines && (o.compare || o.explain || o.rotation))
    return "--format lines with an option it excludes";
  if (o.rotation && (o.compare || o.explain)) return "--rotation with an option it excludes";
  return {};
}

}  // namespace

std::string optionsViolation(std::span<const std::uint8_t> bytes) {
  std::vector<std::string> args(1);
  for (const std::uint8_t b : bytes) {
    if (b == '\n') {
      if (args.size() == 64) break;
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(b);
    }
  }
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  const auto parse = [&]() -> std::optional<Options> {
    try {
      return parseOptions(argv);
    } catch (const UsageError& e) {
      if (std::string m = uncleanMessage(e.what()); !m.empty()) throw UsageError("!" + m);
      return std::nullopt;
    }
  };
  try {
    const std::optional<Options> first = parse();
    const std::optional<Options> again = parse();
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
