/*
 * Turns the command line into Options, or throws a UsageError whose text tells the user what to
 * change. parseOptions lets getopt_long split the arguments, and most values pass through a
 * function that takes the text whole or refuses it. What depends on several options is checked
 * after the loop, by checkPlannerOptions and then checkFormatNeeds, so the options may stand in
 * any order. Misspelled options and formats are answered with the nearest known name. Files and
 * folders are only noted here; prepareOptions opens them later.
 */
#include "batch/run/options.h"

#include <getopt.h>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <optional>

#include "batch/formats/format_table.h"
#include "batch/run/option_files.h"
#include "batch/text/quoted_text.h"
#include "planning/rules/rule_names.h"

namespace batch {

namespace {

// The options, by the value getopt_long gives back for them.
enum OptionKey : int {
  // Starts above every character value, so that an option without a short form cannot be mistaken
  // for a letter, for kFile or for the ':' and '?' that getopt_long gives back on errors.
  kFour = 256,
  kFive,
  kCompare,
  kFormat,
  kBest,
  kExplain,
  kExplainDistance,
  kRotation,
  kMaxWorkDays,
  kMinWorkDays,
  kMinDaysOff,
  kMaxDaysOff,
  kWeekendsOff,
  kCover,
  // The roster board, the calendars and the dated roster of the rotation.
  kStart,
  kTitle,
  kOperators,
  kOutputDir,
  kPosition,
  kWeeks,
  // reading and running
  kSeparator,
  kSheet,
  kJobs,
  kProgress,
  kNoProgress,
  // The letters themselves, so that -h and --help arrive at the same case.
  kHelp = 'h',
  kVersion = 'V',
};

// The names of the labour rules come from planning::ruleOption, so the option is spelled as the
// planner spells it. The entry of nulls at the end is how getopt_long finds the end of the table;
// the loops over the table here have to pass over it, as its name is null.
constexpr option kLongOptions[] = {
    {"four", no_argument, nullptr, kFour},
    {"five", no_argument, nullptr, kFive},
    {"compare", no_argument, nullptr, kCompare},
    {"format", required_argument, nullptr, kFormat},
    {"best", no_argument, nullptr, kBest},
    {"explain", no_argument, nullptr, kExplain},
    {"explain-distance", required_argument, nullptr, kExplainDistance},
    {"rotation", no_argument, nullptr, kRotation},
    {planning::ruleOption(planning::LabourRule::MaxWorkDays), required_argument, nullptr,
     kMaxWorkDays},
    {planning::ruleOption(planning::LabourRule::MinWorkDays), required_argument, nullptr,
     kMinWorkDays},
    {planning::ruleOption(planning::LabourRule::MinDaysOff), required_argument, nullptr,
     kMinDaysOff},
    {planning::ruleOption(planning::LabourRule::MaxDaysOff), required_argument, nullptr,
     kMaxDaysOff},
    {planning::ruleOption(planning::LabourRule::WeekendsOff), required_argument, nullptr,
     kWeekendsOff},
    {"cover", no_argument, nullptr, kCover},
    // The roster board, the calendars and the dated roster of the rotation.
    {"start", required_argument, nullptr, kStart},
    {"title", required_argument, nullptr, kTitle},
    {"operators", required_argument, nullptr, kOperators},
    {"output-dir", required_argument, nullptr, kOutputDir},
    {"position", required_argument, nullptr, kPosition},
    {"weeks", required_argument, nullptr, kWeeks},
    // reading and running
    {"separator", required_argument, nullptr, kSeparator},
    {"sheet", required_argument, nullptr, kSheet},
    {"jobs", required_argument, nullptr, kJobs},
    {"progress", no_argument, nullptr, kProgress},
    {"no-progress", no_argument, nullptr, kNoProgress},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

// Non-options come back in place as files ('-'), a missing value as ':'.
constexpr const char* kShortOptions = "-:hV";
// The value getopt_long gives for an argument that is no option when the short options begin with
// '-'; the argument is then in optarg.
constexpr int kFile = 1;

// Goes from a key back to the option's long name for messages. A key without an entry gives an
// empty name.
std::string_view nameOf(int key) {
  for (const option& o : kLongOptions) {
    if (o.name != nullptr && o.val == key) return o.name;
  }
  return {};
}

// The names of the formats that meet `which`, as a message lists them:
// "report, csv or json".
template <class Which>
std::string formatNames(Which which) {
  std::vector<std::string_view> names;
  for (const Format* format : formats()) {
    if (which(*format)) names.push_back(format->name);
  }
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The last name is joined by "or", the ones before it by commas; a single name gets neither,
    // and no match at all gives an empty text.
    if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
    text += names[i];
  }
  return text;
}

std::string allFormatNames() {
  return formatNames([](const Format&) { return true; });
}

// The edits that make one name of the other: characters put in, taken out
// or changed, and two neighbours swapped (optimal string alignment).
std::size_t editDistance(std::string_view a, std::string_view b) {
  // Three rows of the table of distances are enough: `row` is being filled for the first i
  // characters of a, `last` is the row for i - 1 and `before` the one for i - 2, which only the
  // swap needs.
  std::vector<std::size_t> before(b.size() + 1), last(b.size() + 1), row(b.size() + 1);
  // From an empty text, the first j characters of b take j insertions.
  for (std::size_t j = 0; j <= b.size(); ++j) last[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      // The cheapest of three ways: leave out a character of a, put in one of b, or go on from
      // both shorter texts, which costs nothing when the characters are equal.
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + change});
      // Two neighbours the wrong way round cost one edit instead of two changes: "ocver" is one
      // away from "cover". The bounds on i and j keep the looks two places back inside the texts.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        row[j] = std::min(row[j], before[j - 2] + 1);
    }
    // After both swaps `last` holds the row just filled, `before` the one above it, and `row` the
    // oldest, free to be overwritten. That is why the answer is read from `last`, also when a is
    // empty and the loop never ran.
    before.swap(last);
    last.swap(row);
  }
  return last[b.size()];
}

// The name nearest to `typed`, when it is near enough to be a slip of the
// keys: one edit in a short name, two in one of up to nine characters,
// three beyond; the first of the names nearest, or none.
template <class Names>
std::optional<std::string_view> nearestName(std::string_view typed, const Names& names) {
  const std::size_t slips = typed.size() <= 4 ? 1 : typed.size() <= 9 ? 2 : 3;
  std::optional<std::string_view> nearest;
  // Starting one above the allowance means that a name too far off is never taken. For "rotaton",
  // seven characters, two edits are allowed, and "rotation" is found at one. The strict comparison
  // below keeps the first of equally near names.
  std::size_t best = slips + 1;
  for (const std::string_view name : names) {
    const std::size_t d = editDistance(typed, name);
    if (d < best) {
      best = d;
      nearest = name;
    }
  }
  return nearest;
}

// "; did you mean 'NAME'?", or nothing.
std::string didYouMean(std::optional<std::string_view> name, std::string_view prefix = {}) {
  if (!name) return {};
  return "; did you mean '" + std::string(prefix) + std::string(*name) + "'?";
}

std::string lowerCase(std::string_view text) {
  std::string lower(text);
  // Changes ASCII letters only, whatever the locale; other bytes, such as those of UTF-8, stay as
  // they are.
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// The format --format names, in any case.
const Format* formatOf(std::string_view name) {
  const std::string lower = lowerCase(name);
  // A known name is settled here; the list below is built only for the message. The nearest name
  // is sought with the lower-case text, so that capitals do not count as slips, while the message
  // shows what was typed.
  if (const Format* format = formatNamed(lower)) return format;
  std::vector<std::string_view> names;
  for (const Format* format : formats()) names.push_back(format->name);
  throw UsageError("unknown format '" + visibleText(name) + "'" +
                   didYouMean(nearestName(lower, names)) + " (" + allFormatNames() + ")");
}

// A whole number of the text, all of it, or nothing.
std::optional<int> wholeNumberOf(std::string_view text) {
  int value = 0;
  // from_chars takes a minus sign but no plus sign and no leading blanks. "6x" stops before the
  // end, an empty text holds no number and one too large for an int is an error, so each of these
  // gives nothing. Ranges are the caller's to check.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The value of a block rule (--min-work-days and the like): the days the
// rules allow.
int blockDaysNamed(int key, std::string_view text) {
  // Shared by the four rules counted in days; the key serves only to name the right option in the
  // message.
  const std::optional<int> value = wholeNumberOf(text);
  if (!value || !planning::blockRuleAllowed(*value)) {
    throw UsageError("--" + std::string(nameOf(key)) + " takes a whole number of days from 1 to " +
                     std::to_string(planning::kLongestBlockRule));
  }
  return *value;
}

// A/B: at least A weekends off in any B consecutive weeks.
planning::WeekendRule weekendRuleNamed(std::string_view text) {
  const std::size_t slash = text.find('/');
  const std::optional<int> weekends = wholeNumberOf(text.substr(0, slash));
  // Without a slash there is no second number. The case is needed because npos + 1 wraps to 0, so
  // "4" would be read whole a second time and pass as 4/4. "1/4" gives 1 and 4; "3/2" gives two
  // numbers too and is left to weekendRuleAllowed.
  const std::optional<int> weeks =
      slash == std::string_view::npos ? std::nullopt : wholeNumberOf(text.substr(slash + 1));
  if (!weekends || !weeks || !planning::weekendRuleAllowed({*weekends, *weeks})) {
    throw UsageError(
        "--weekends-off takes A/B, at least A weekends off in any B weeks, with 1 <= "
        "A <= B <= " +
        std::to_string(planning::kLongestWeekendWindow) + ", not '" + visibleText(text) + "'");
  }
  return {*weekends, *weeks};
}

// The roster board, the calendars and the dated roster of the rotation.
CalendarDay startNamed(std::string_view text) {
  if (const std::optional<CalendarDay> day = parseIsoDate(text)) return *day;
  throw UsageError("--start takes a date YYYY-MM-DD from " + std::to_string(kFirstStartYear) +
                   "-01-01 to " + std::to_string(kLastStartYear) + "-12-31, not '" +
                   visibleText(text) + "'");
}

// The title, held to the rules of a label, as which it is shown.
std::string titleNamed(std::string_view text) {
  if (const std::string fault = labelFault("title", text); !fault.empty()) {
    throw UsageError("--title: " + fault);
  }
  return std::string(text);
}

// A position or a number of weeks: 1..the longest cycle dated.
int datedCountNamed(int key, std::string_view text, std::string_view unit) {
  // The same bound serves --position and --weeks; `unit` supplies the words for the message.
  const std::optional<int> value = wholeNumberOf(text);
  constexpr int kMost = static_cast<int>(kLongestDatedCycle);
  if (!value || *value < 1 || *value > kMost) {
    throw UsageError("--" + std::string(nameOf(key)) + " takes a " + std::string(unit) +
                     " from 1 to " + std::to_string(kMost) + ", not '" + visibleText(text) + "'");
  }
  return *value;
}

// The writing options given, each with what the format must take for it.
struct WritingGiven {
  // Set when the option stood on the command line, since the stored value alone need not tell that
  // from a default. --start needs no flag, being an optional that is empty until given.
  bool title = false;
  bool operators = false;
  bool outputDir = false;
  bool position = false;
  bool weeks = false;
};

// What the format needs (the rotation, the calendars' first day) and the
// writing options it takes.
void checkFormatNeeds(const Options& options, const WritingGiven& given) {
  // Has to run after all options are read, because --format may come after the options it is
  // checked against.
  const Format& format = *options.writing.format;
  // The pointer to a member picks one property of a format. It serves twice: to test the chosen
  // format, and to list the formats that would have taken the option.
  const auto refuse = [&](bool isGiven, std::string_view option, bool FormatTakes::*takes) {
    if (isGiven && !(format.takes.*takes)) {
      throw UsageError(std::string(option) + " goes with --format " +
                       formatNames([&](const Format& f) { return f.takes.*takes; }));
    }
  };
  refuse(options.writing.start.has_value(), "--start", &FormatTakes::start);
  refuse(given.title, "--title", &FormatTakes::title);
  refuse(given.operators, "--operators", &FormatTakes::operators);
  refuse(given.outputDir, "--output-dir", &FormatTakes::calendarFiles);
  refuse(given.position, "--position", &FormatTakes::calendarFiles);
  refuse(given.weeks, "--weeks", &FormatTakes::weeks);
  // A call for help or the version need not be a complete command line, so what a format needs is
  // not asked of it. The refusals above still hold.
  if (options.help || options.version) return;
  const std::string named = "--format " + std::string(format.name);
  if (format.needsRotation && !options.asked.rotation) {
    throw UsageError(named + " goes with --rotation");
  }
  if (format.needsStart && !options.writing.start) {
    throw UsageError(named + " needs --start YYYY-MM-DD");
  }
  // Asked separately, since a format can take names without itself requiring the rotation whose
  // positions they fill.
  if (given.operators && !options.asked.rotation) {
    throw UsageError("--operators goes with --rotation");
  }
}

// Reading and running.
char separatorNamed(std::string_view text) {
  // The words let a user name the semicolon or the tab without quoting it for the shell.
  if (text == "," || text == "comma") return ',';
  if (text == ";" || text == "semicolon") return ';';
  if (text == "tab" || text == "\t") return '\t';
  throw UsageError("--separator takes ',', ';' or 'tab', not '" + visibleText(text) + "'");
}

int jobsNamed(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // 0 is let through as it is; runBatch turns it into the number of cores.
  if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > kJobsMax) {
    throw UsageError("--jobs takes a number of weeks worked at once, 1.." +
                     std::to_string(kJobsMax) + ", or 0 for one per core");
  }
  return value;
}

void chooseVariant(Options& options, int workDaysPerRun) {
  // 0 means that no kind of week has been chosen yet. Giving the same one twice is accepted,
  // giving both is not.
  if (options.asked.workDaysPerRun != 0 && options.asked.workDaysPerRun != workDaysPerRun) {
    throw UsageError("--four and --five exclude each other");
  }
  options.asked.workDaysPerRun = workDaysPerRun;
}

int explainDistanceNamed(std::string_view text) {
  // Takes exactly one digit, so "03" and "+3" are refused and a maximum above 9 could not be
  // reached without a change here.
  if (text.size() == 1 && text[0] >= '0' && text[0] - '0' <= kExplainDistanceMax) {
    return text[0] - '0';
  }
  throw UsageError("--explain-distance takes a whole number 0.." +
                   std::to_string(kExplainDistanceMax) + ", not '" + visibleText(text) + "'");
}

// Why getopt_long refused the argument `arg` ('?'): an option it does not
// know, an abbreviation of more than one, or a value given to an option that
// takes none.
std::string refusal(std::string_view arg, int key) {
  if (!arg.starts_with("--")) {
    return "unknown option '-" + visibleText(std::string(1, static_cast<char>(key))) + "'";
  }
  // The text between the dashes and the equals sign: in "--fromat=csv" the sign is at 8, which
  // leaves the six characters "fromat". Without a sign, npos - 2 is still larger than any
  // argument, and substr takes the rest.
  const std::string_view name = arg.substr(2, arg.find('=') - 2);
  // getopt_long leaves the option's key in optopt when a value was given to an option that takes
  // none, as in "--best=1", and 0 when it could not settle on an option.
  if (key != 0) return "--" + std::string(nameOf(key)) + " takes no value";
  // Counts the options that begin with what was typed: "--max" fits max-work-days and
  // max-days-off, so it is ambiguous. Only when it is not does a guess at a slip make sense.
  int matches = 0;
  for (const option& o : kLongOptions) {
    if (o.name != nullptr && std::string_view(o.name).starts_with(name)) ++matches;
  }
  if (matches > 1) return "option '--" + visibleText(name) + "' is ambiguous";
  std::vector<std::string_view> names;
  for (const option& o : kLongOptions) {
    if (o.name != nullptr) names.emplace_back(o.name);
  }
  return "unknown option '" + visibleText(arg) + "'" + didYouMean(nearestName(name, names), "--");
}

// Also used for --operators and --output-dir when their value is empty. Options without words of
// their own, such as --explain-distance, get the general message.
std::string missingValue(int key) {
  switch (key) {
    case kFormat:
      return "--format needs a value (" + allFormatNames() + ")";
    case kMaxWorkDays:
    case kMinWorkDays:
    case kMinDaysOff:
    case kMaxDaysOff:
      return "--" + std::string(nameOf(key)) + " needs a number of days";
    case kWeekendsOff:
      return "--weekends-off needs A/B, at least A weekends off in any B weeks";
    case kStart:
      return "--start needs a date YYYY-MM-DD";
    case kTitle:
      return "--title needs a text";
    case kOperators:
      return "--operators needs a file of names, one a line";
    case kOutputDir:
      return "--output-dir needs a folder";
    case kPosition:
      return "--position needs a position of the cycle";
    case kWeeks:
      return "--weeks needs a number of weeks";
    case kSeparator:
      return "--separator needs a value (',', ';' or 'tab')";
    case kSheet:
      return "--sheet needs the name of a workbook's sheet";
    case kJobs:
      return "--jobs needs a number of weeks worked at once";
    default:
      return "--" + std::string(nameOf(key)) + " needs a value";
  }
}

// A block rule's bounds in order.
void checkBounds(int low, std::string_view lowName, int high, std::string_view highName) {
  // Equal bounds are allowed. Both are compared even if only one was given, so --min-work-days 7
  // alone is refused against the standing maximum of 6.
  if (low > high) {
    throw UsageError("--" + std::string(lowName) + " " + std::to_string(low) + " is above --" +
                     std::string(highName) + " " + std::to_string(high));
  }
}

// The planner's options that go together only in some ways.
void checkPlannerOptions(Options& options, int blockRuleGiven) {
  // The key kept is that of the last block rule given, so with several of them the message names
  // that one. --weekends-off and --cover do not set it and are accepted without --rotation.
  if (blockRuleGiven != 0 && !options.asked.rotation) {
    throw UsageError("--" + std::string(nameOf(blockRuleGiven)) + " goes with --rotation");
  }
  const planning::BlockRules& blocks = options.asked.rules.blocks;
  checkBounds(blocks.minWorkDays, "min-work-days", blocks.maxWorkDays, "max-work-days");
  checkBounds(blocks.minDaysOff, "min-days-off", blocks.maxDaysOff, "max-days-off");
  // --compare covers both kinds of week and so stands in for the choice.
  if (!options.help && !options.version && !options.asked.compare &&
      options.asked.workDaysPerRun == 0) {
    throw UsageError("choose the week: --four or --five");
  }
  const Format& format = *options.writing.format;
  // Unlike the check of the writing options, this names the format that refuses and not those that
  // would accept.
  const auto refuse = [&](bool given, bool taken, std::string_view option) {
    if (given && !taken) {
      throw UsageError("--" + std::string(option) + " does not go with --format " +
                       std::string(format.refusedAs()));
    }
  };
  refuse(options.asked.compare, format.takes.compare, "compare");
  refuse(options.asked.explain, format.takes.explain, "explain");
  refuse(options.asked.rotation, format.takes.rotation, "rotation");
  if (options.asked.rotation && options.asked.compare)
    throw UsageError("--rotation does not go with --compare");
  if (options.asked.rotation && options.asked.explain)
    throw UsageError("--rotation does not go with --explain");
  // The explanation builds on the best assignment. Set here once, it covers --explain-distance
  // too, which turns on --explain.
  if (options.asked.explain) options.asked.best = true;
}

}  // namespace

// getopt_long keeps its place in global variables (optind, opterr, optopt), so two threads must
// not parse at the same time. When an option is repeated, its last value holds; files are gathered
// in their order.
Options parseOptions(std::span<const char* const> args) {
  // getopt_long reads argv[1..]; it may reorder what it is given, so it gets
  // a copy. optind = 0 starts it afresh on every call.
  std::vector<char*> argv{const_cast<char*>("rotaplan")};
  for (const char* arg : args) argv.push_back(const_cast<char*>(arg));
  // The list ends in a null pointer like the argv of main, and argc below does not count it.
  argv.push_back(nullptr);
  const int argc = static_cast<int>(argv.size()) - 1;
  optind = 0;
  // Keeps getopt_long from printing messages of its own; the errors are worded by refusal and
  // missingValue instead.
  opterr = 0;

  Options options;
  int blockRuleGiven = 0;  // the last block rule given, 0 for none
  WritingGiven given;
  for (;;) {
    const int key = getopt_long(argc, argv.data(), kShortOptions, kLongOptions, nullptr);
    if (key == -1) break;
    switch (key) {
      case kFile:
        options.running.files.emplace_back(optarg);
        break;
      case kFour:
        chooseVariant(options, 4);
        break;
      case kFive:
        chooseVariant(options, 5);
        break;
      case kCompare:
        options.asked.compare = true;
        break;
      case kFormat:
        options.writing.format = formatOf(optarg);
        break;
      case kBest:
        options.asked.best = true;
        break;
      case kExplain:
        options.asked.explain = true;
        break;
      case kExplainDistance:
        // Asking for a distance asks for the explanation as well, whether or not --explain is
        // given.
        options.asked.explain = true;
        options.asked.explainDistance = explainDistanceNamed(optarg);
        break;
      case kRotation:
        options.asked.rotation = true;
        break;
      case kMaxWorkDays:
        options.asked.rules.blocks.maxWorkDays = blockDaysNamed(key, optarg);
        blockRuleGiven = key;
        break;
      case kMinWorkDays:
        options.asked.rules.blocks.minWorkDays = blockDaysNamed(key, optarg);
        blockRuleGiven = key;
        break;
      case kMinDaysOff:
        options.asked.rules.blocks.minDaysOff = blockDaysNamed(key, optarg);
        blockRuleGiven = key;
        break;
      case kMaxDaysOff:
        options.asked.rules.blocks.maxDaysOff = blockDaysNamed(key, optarg);
        blockRuleGiven = key;
        break;
      case kWeekendsOff:
        options.asked.rules.weekendsOff = weekendRuleNamed(optarg);
        break;
      case kCover:
        options.asked.cover = true;
        break;
      // The roster board, the calendars and the dated roster of the rotation.
      case kStart:
        options.writing.start = startNamed(optarg);
        break;
      case kTitle:
        options.writing.title = titleNamed(optarg);
        given.title = true;
        break;
      case kOperators:
        // getopt_long accepts "--operators=" as a value. prepareOptions takes an empty name to
        // mean that no file was given, so without this test the option would be passed over in
        // silence.
        if (*optarg == '\0') throw UsageError(missingValue(key));
        options.writing.operatorsFile = optarg;
        given.operators = true;
        break;
      case kOutputDir:
        // As with --operators, an empty folder name would later count as none given.
        if (*optarg == '\0') throw UsageError(missingValue(key));
        options.writing.calendarFolder = optarg;
        given.outputDir = true;
        break;
      case kPosition:
        options.writing.position = datedCountNamed(key, optarg, "position of the cycle");
        given.position = true;
        break;
      case kWeeks:
        options.writing.weeks = datedCountNamed(key, optarg, "number of weeks");
        given.weeks = true;
        break;
      case kSeparator:
        options.running.separator = separatorNamed(optarg);
        break;
      case kSheet:
        if (*optarg == '\0') throw UsageError("--sheet needs the name of a workbook's sheet");
        options.running.sheet = optarg;
        break;
      case kJobs:
        options.running.jobs = jobsNamed(optarg);
        break;
      case kProgress:
        // On, off and the automatic choice share one field, so the later of --progress and
        // --no-progress decides.
        options.running.progress = Running::Progress::On;
        break;
      case kNoProgress:
        options.running.progress = Running::Progress::Off;
        break;
      case kHelp:
        options.help = true;
        break;
      case kVersion:
        options.version = true;
        break;
      // Given for a missing value because a colon follows the '-' in kShortOptions; optopt then
      // holds the key of the option that lacks it.
      case ':':
        throw UsageError(missingValue(optopt));
      default:
        throw UsageError(refusal(argv[static_cast<std::size_t>(optind - 1)], optopt));
    }
  }
  // What follows a bare "--" is not handed out by the loop. It is taken as files here, which is
  // how a file whose name begins with a dash can be given.
  for (int i = optind; i < argc; ++i)
    options.running.files.emplace_back(argv[static_cast<std::size_t>(i)]);
  // The planner's check comes first, so a command line with faults of both kinds is told of the
  // missing week or the clash with --rotation before the writing options.
  checkPlannerOptions(options, blockRuleGiven);
  checkFormatNeeds(options, given);
  return options;
}

}  // namespace batch
