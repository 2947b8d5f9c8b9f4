/*
 * Turns the command line into an Options, or throws a UsageError whose message says what is wrong,
 * and holds the usage and help texts. parseOptions runs getopt_long over a copy of the arguments,
 * and values are checked and converted as they come. Apart from --four with --five, combinations
 * are judged once the whole line is read, first by checkPlannerOptions and then by
 * checkCalendarOptions, so the order of the options does not matter to them. getopt_long keeps its
 * place in global variables, so parseOptions must not run on two threads at once.
 */
#include "batch/options.h"

#include <getopt.h>

#include <charconv>
#include <iterator>
#include <optional>

#include "batch/quoted_text.h"
#include "planning/rules/rule_names.h"
#include "core/week.h"

namespace {

// Shown both for an unknown format and for a missing one, so a name added to formatNamed belongs
// here too.
constexpr const char* kFormatNames = "report, csv, json, lines, lines-json, html or ics";

// The options, by the value getopt_long gives back for them.
enum OptionKey : int {
  // The keys start at 256, above every character value, so that none can be taken for the letter
  // of a short option, for the ':' and '?' that getopt_long gives back, or for kFile.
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
  // The roster board and the calendars of the rotation.
  kStart,
  // reading and running
  kSeparator,
  kJobs,
  kProgress,
  kNoProgress,
  // The long forms share the letters of -h and -V, so one case in parseOptions serves both
  // spellings.
  kHelp = 'h',
  kVersion = 'V',
};

// With a null flag pointer getopt_long gives back the last member of the entry, which is its
// OptionKey. The labour rules take their names from planning::ruleOption. The entry of nulls ends
// the table for getopt_long, and a loop over the table has to pass over its null name.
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
    // The roster board and the calendars of the rotation.
    {"start", required_argument, nullptr, kStart},
    // reading and running
    {"separator", required_argument, nullptr, kSeparator},
    {"jobs", required_argument, nullptr, kJobs},
    {"progress", no_argument, nullptr, kProgress},
    {"no-progress", no_argument, nullptr, kNoProgress},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

// Non-options come back in place as files ('-'), a missing value as ':'.
constexpr const char* kShortOptions = "-:hV";
// What getopt_long gives back for an argument that is not an option, with its text in optarg,
// because kShortOptions starts with '-'.
constexpr int kFile = 1;

// Finds the long name of a key for use in messages; a key that is not in the table gives an empty
// name.
std::string_view nameOf(int key) {
  for (const option& o : kLongOptions) {
    // The closing entry has the value 0 and a null name, so without the name test a key of 0 would
    // make a view of a null pointer.
    if (o.name != nullptr && o.val == key) return o.name;
  }
  return {};
}

// The name must match in full and in lower case: getopt_long completes abbreviated options, but
// not their values.
OutputFormat formatNamed(std::string_view name) {
  if (name == "report") return OutputFormat::Report;
  if (name == "csv") return OutputFormat::Csv;
  if (name == "json") return OutputFormat::Json;
  if (name == "lines") return OutputFormat::Lines;
  if (name == "lines-json") return OutputFormat::LinesJson;
  if (name == "html") return OutputFormat::Html;
  if (name == "ics") return OutputFormat::Ics;
  throw UsageError("unknown format '" + visibleText(name) + "' (" + kFormatNames + ")");
}

// A whole number of the text, all of it, or nothing.
std::optional<int> wholeNumberOf(std::string_view text) {
  int value = 0;
  // from_chars takes no leading blank or plus sign and stops at the first character that does not
  // fit, so the end is compared too: "6" gives 6, while "6x", "+6", an empty text and a number too
  // large for an int give nothing. A minus sign is taken, which leaves the range to the caller.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The value of a block rule (--min-work-days and the like): the days the
// rules allow.
int blockDaysNamed(int key, std::string_view text) {
  const std::optional<int> value = wholeNumberOf(text);
  if (!value || !planning::blockRuleAllowed(*value)) {
    // The key serves only to name the option in the message, since four options share this
    // function.
    throw UsageError("--" + std::string(nameOf(key)) + " takes a whole number of days from 1 to " +
                     std::to_string(planning::kLongestBlockRule));
  }
  return *value;
}

// A/B: at least A weekends off in any B consecutive weeks.
planning::WeekendRule weekendRuleNamed(std::string_view text) {
  const std::size_t slash = text.find('/');
  // Without a slash, substr(0, npos) is the whole text, so A may still parse; B is then nothing,
  // and that refuses the value. "2/4" gives {2, 4}, while "2", "2/" and "2/4/6" are refused.
  const std::optional<int> weekends = wholeNumberOf(text.substr(0, slash));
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

// The roster board and the calendars of the rotation.
CalendarDay startNamed(std::string_view text) {
  if (const std::optional<CalendarDay> day = parseIsoDate(text)) return *day;
  throw UsageError("--start takes a date YYYY-MM-DD from " + std::to_string(kFirstStartYear) +
                   "-01-01 to " + std::to_string(kLastStartYear) + "-12-31, not '" +
                   visibleText(text) + "'");
}

// The calendars are those of a rotation, and they need their first day.
void checkCalendarOptions(const Options& options) {
  const bool ics = options.format == OutputFormat::Ics;
  // Judged before the way out for --help and --version, so --start without --format ics is refused
  // beside those too.
  if (options.start && !ics) throw UsageError("--start goes with --format ics");
  // With --help or --version no calendar is written, so neither the rotation nor the first day is
  // asked for.
  if (!ics || options.help || options.version) return;
  if (!options.rotation) throw UsageError("--format ics goes with --rotation");
  if (!options.start) throw UsageError("--format ics needs --start YYYY-MM-DD");
}

// Reading and running.
char separatorNamed(std::string_view text) {
  if (text == "," || text == "comma") return ',';
  // A bare semicolon ends a command in a shell and has to be quoted there; the word does not.
  if (text == ";" || text == "semicolon") return ';';
  if (text == "tab" || text == "\t") return '\t';
  throw UsageError("--separator takes ',', ';' or 'tab', not '" + visibleText(text) + "'");
}

int jobsNamed(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // 0 is let through and stored as it is, so the code that starts the threads has to turn it into
  // one per core.
  if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > kJobsMax) {
    throw UsageError("--jobs takes a number of weeks worked at once, 1.." +
                     std::to_string(kJobsMax) + ", or 0 for one per core");
  }
  return value;
}

void chooseVariant(Options& options, int workDaysPerRun) {
  // 0 stands for no choice yet. Giving the same option twice is accepted; only a change from 4 to
  // 5 or back throws.
  if (options.workDaysPerRun != 0 && options.workDaysPerRun != workDaysPerRun) {
    throw UsageError("--four and --five exclude each other");
  }
  options.workDaysPerRun = workDaysPerRun;
}

int explainDistanceNamed(std::string_view text) {
  // Exactly one character is accepted, so "10" is refused and so is "03". This form serves only
  // while kExplainDistanceMax is at most 9.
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
  // For a short option the key is the letter itself, as getopt_long left it in optopt.
  if (!arg.starts_with("--")) {
    return "unknown option '-" + visibleText(std::string(1, static_cast<char>(key))) + "'";
  }
  // In "--fo=csv" the '=' is at 4, so the name is the 2 characters "fo". Without a '=' the count
  // is npos - 2, still larger than any argument, and substr stops at the end of the text.
  const std::string_view name = arg.substr(2, arg.find('=') - 2);
  // getopt_long leaves the option's own key in optopt when a known option was given a value it
  // does not take, and 0 when it found no single match.
  if (key != 0) return "--" + std::string(nameOf(key)) + " takes no value";
  // Counts the options that the text could begin: "--f" fits four, five and format and so is
  // ambiguous, while "--x" fits none and is unknown.
  int matches = 0;
  for (const option& o : kLongOptions) {
    if (o.name != nullptr && std::string_view(o.name).starts_with(name)) ++matches;
  }
  if (matches > 1) return "option '--" + visibleText(name) + "' is ambiguous";
  return "unknown option '" + visibleText(arg) + "'";
}

std::string missingValue(int key) {
  // A new option that requires a value gets a plain message from the default case; it needs a case
  // of its own only to say what kind of value is meant.
  switch (key) {
    case kFormat:
      return std::string("--format needs a value (") + kFormatNames + ")";
    case kMaxWorkDays:
    case kMinWorkDays:
    case kMinDaysOff:
    case kMaxDaysOff:
      return "--" + std::string(nameOf(key)) + " needs a number of days";
    case kWeekendsOff:
      return "--weekends-off needs A/B, at least A weekends off in any B weeks";
    case kStart:
      return "--start needs a date YYYY-MM-DD";
    case kSeparator:
      return "--separator needs a value (',', ';' or 'tab')";
    case kJobs:
      return "--jobs needs a number of weeks worked at once";
    default:
      return "--" + std::string(nameOf(key)) + " needs a value";
  }
}

// A block rule's bounds in order.
void checkBounds(int low, std::string_view lowName, int high, std::string_view highName) {
  // Equal bounds pass. Both values are compared whether or not they were given, so one option
  // alone can clash with the default of the other bound.
  if (low > high) {
    throw UsageError("--" + std::string(lowName) + " " + std::to_string(low) + " is above --" +
                     std::string(highName) + " " + std::to_string(high));
  }
}

// The planner's options that go together only in some ways.
void checkPlannerOptions(Options& options, int blockRuleGiven) {
  if (blockRuleGiven != 0 && !options.rotation) {
    throw UsageError("--" + std::string(nameOf(blockRuleGiven)) + " goes with --rotation");
  }
  const planning::BlockRules& blocks = options.rules.blocks;
  checkBounds(blocks.minWorkDays, "min-work-days", blocks.maxWorkDays, "max-work-days");
  checkBounds(blocks.minDaysOff, "min-days-off", blocks.maxDaysOff, "max-days-off");
  // --compare needs no choice because it works out both kinds, and --help and --version need no
  // week at all.
  if (!options.help && !options.version && !options.compare && options.workDaysPerRun == 0) {
    throw UsageError("choose the week: --four or --five");
  }
  const bool lines =
      options.format == OutputFormat::Lines || options.format == OutputFormat::LinesJson;
  if (options.compare && lines) throw UsageError("--compare does not go with --format lines");
  if (options.explain && lines) throw UsageError("--explain does not go with --format lines");
  if (options.rotation && lines) throw UsageError("--rotation does not go with --format lines");
  if (options.rotation && options.compare)
    throw UsageError("--rotation does not go with --compare");
  if (options.rotation && options.explain)
    throw UsageError("--rotation does not go with --explain");
  // Done here rather than in the loop, so that it covers both --explain and --explain-distance: in
  // the Options given back, explain implies best.
  if (options.explain) options.best = true;
}

}  // namespace

Options parseOptions(std::span<const char* const> args) {
  // getopt_long reads argv[1..]; it may reorder what it is given, so it gets
  // a copy. optind = 0 starts it afresh on every call.
  std::vector<char*> argv{const_cast<char*>("rotaplan")};
  // The cast drops const only to fit the signature of getopt_long, which may move the pointers in
  // this copy but does not write to the texts.
  for (const char* arg : args) argv.push_back(const_cast<char*>(arg));
  // As in main, the array must end in a null pointer that argc does not count, hence the -1 below.
  argv.push_back(nullptr);
  const int argc = static_cast<int>(argv.size()) - 1;
  optind = 0;
  // Keeps getopt_long from printing messages of its own; what is wrong goes out as a UsageError
  // alone.
  opterr = 0;

  Options options;
  int blockRuleGiven = 0;  // the last block rule given, 0 for none
  for (;;) {
    const int key = getopt_long(argc, argv.data(), kShortOptions, kLongOptions, nullptr);
    // -1 comes at the end of the arguments or after a "--".
    if (key == -1) break;
    switch (key) {
      case kFile:
        // Files are taken in the order given, also from between the options; a lone "-" arrives
        // here too.
        options.files.emplace_back(optarg);
        break;
      case kFour:
        chooseVariant(options, 4);
        break;
      case kFive:
        chooseVariant(options, 5);
        break;
      case kCompare:
        options.compare = true;
        break;
      case kFormat:
        options.format = formatNamed(optarg);
        break;
      case kBest:
        options.best = true;
        break;
      case kExplain:
        options.explain = true;
        break;
      case kExplainDistance:
        // Sets explain as well, so that the checks after the loop treat it as if --explain had
        // been given.
        options.explain = true;
        options.explainDistance = explainDistanceNamed(optarg);
        break;
      case kRotation:
        options.rotation = true;
        break;
      case kMaxWorkDays:
        // A rule given twice keeps the later value, though each value is checked.
        options.rules.blocks.maxWorkDays = blockDaysNamed(key, optarg);
        blockRuleGiven = key;
        break;
      case kMinWorkDays:
        options.rules.blocks.minWorkDays = blockDaysNamed(key, optarg);
        blockRuleGiven = key;
        break;
      case kMinDaysOff:
        options.rules.blocks.minDaysOff = blockDaysNamed(key, optarg);
        blockRuleGiven = key;
        break;
      case kMaxDaysOff:
        options.rules.blocks.maxDaysOff = blockDaysNamed(key, optarg);
        blockRuleGiven = key;
        break;
      case kWeekendsOff:
        // Not noted in blockRuleGiven, because this rule may be given without --rotation.
        options.rules.weekendsOff = weekendRuleNamed(optarg);
        break;
      case kCover:
        options.cover = true;
        break;
      // The roster board and the calendars of the rotation.
      case kStart:
        options.start = startNamed(optarg);
        break;
      case kSeparator:
        options.separator = separatorNamed(optarg);
        break;
      case kJobs:
        options.jobs = jobsNamed(optarg);
        break;
      case kProgress:
        // Of --progress and --no-progress the later one on the line holds.
        options.progress = Options::Progress::On;
        break;
      case kNoProgress:
        options.progress = Options::Progress::Off;
        break;
      case kHelp:
        // Reading goes on after --help, so a bad option later on the line still throws.
        options.help = true;
        break;
      case kVersion:
        options.version = true;
        break;
      case ':':
        // optopt holds the key of the option whose value is missing.
        throw UsageError(missingValue(optopt));
      default:
        // After a refused long option optind already points past it, hence the step back to quote
        // it.
        throw UsageError(refusal(argv[static_cast<std::size_t>(optind - 1)], optopt));
    }
  }
  // Arguments are left over here only after a "--": in "--four -- --odd" the last one is a file,
  // although it starts like an option.
  for (int i = optind; i < argc; ++i) options.files.emplace_back(argv[static_cast<std::size_t>(i)]);
  // The planner's checks come first, so a missing choice of week is reported before a missing
  // --start.
  checkPlannerOptions(options, blockRuleGiven);
  checkCalendarOptions(options);
  return options;
}

namespace {

// What --help says of spreadsheets, and of the options of reading and running.
constexpr const char* kSpreadsheetHelp =
    "Spreadsheets (delimited text) are read too, each file in its own form:\n"
    "fields apart at ',', ';' or tab (the one the file's first such row holds\n"
    "most, or --separator), quoted as RFC 4180 does (\"Depot, north\"), with CRLF\n"
    "line ends and a byte-order mark. Without a header a first field that is\n"
    "not a number is the label ('North;6;6;6;6;6;6;6'). A first row that names\n"
    "the days (Mo, Mon or Monday, in any case) is a header: the days and the\n"
    "label (label, depot or name, or else the first column) are found by name\n"
    "and other columns are passed over, so that rotaplan's own csv reads back.\n"
    "Numbers carry no thousands separators.\n"
    "\n";

// helpText puts this after the planner's options, so its columns have to line up with those by
// hand.
constexpr const char* kRunningHelp =
    "  --separator SEP    the separator of delimited files: ',', ';' or 'tab'\n"
    "  --jobs N           work N weeks at once on N threads (0: one per core;\n"
    "                     default 1); the output is the same, in input order\n"
    "  --progress, --no-progress  a line on standard error with the weeks done,\n"
    "                     the rate and the time left (by default when standard\n"
    "                     error is a terminal and the run takes over a second)\n";

}  // namespace

// The view is of a string literal, so it stays valid for the whole program. helpText begins with
// this same text, so a change to the synopsis is made here alone.
std::string_view usageSynopsis() {
  return "Usage: rotaplan (--four | --five) [--format FORMAT] [--best] [--explain]\n"
         "                [--explain-distance N] [--rotation [--max-work-days K]] [FILE...]\n"
         "       rotaplan --compare [--format report|csv|json|html] [--best] [--explain]\n"
         "                [--explain-distance N] [FILE...]\n"
         "       rotaplan (--four | --five) --rotation [--max-work-days K] [--best]\n"
         "                --format ics --start YYYY-MM-DD [FILE...]\n"
         "  and with any: [--separator SEP] [--jobs N] [--progress | --no-progress]\n"
         "  the labour rules: [--weekends-off A/B] [--cover], and with --rotation\n"
         "                [--min-work-days K] [--min-days-off K] [--max-days-off K]\n";
}

// Of the limits in this text only the largest number of runs a day is taken from its constant. The
// others are typed in, such as 0..9 for --explain-distance and 1..13 for the block rules, and have
// to be kept in step by hand with kExplainDistanceMax and planning::kLongestBlockRule.
std::string helpText() {
  return std::string(usageSynopsis()) +
         "\n"
         "Works out the runs, extras and days-off patterns of every week read from the\n"
         "FILEs (or standard input when there are none, or for '-'), with the engine of\n"
         "rotaplan4 (--four: 4-day weeks) or rotaplan5 (--five: 5-day weeks), or both.\n"
         "\n"
         "A week is one line of seven whole numbers 0.." +
         std::to_string(kDayRunsMax) +
         ", the runs needed Monday to\n"
         "Sunday, separated by commas, blanks or tabs, after an optional label and a\n"
         "colon ('North depot: 6 6 6 6 6 6 6'; at most 60 characters of printable\n"
         "UTF-8). Blank lines and lines starting with '#' are passed over. A line\n"
         "longer than 4096 bytes is a bad line. Every record carries its source\n"
         "(FILE:LINE, or -:LINE for standard input) and its label.\n"
         "\n" +
         std::string(kSpreadsheetHelp) +
         "  --four, --five     the kind of week (one of them, or --compare, is required)\n"
         "  --compare          both kinds of week side by side; a week over one kind's\n"
         "                     limit is refused on that side only\n"
         "  --format report    the printed page of each week (the default); with\n"
         "                     --compare a table of both kinds\n"
         "  --format csv       a header line, then one line of values per week\n"
         "  --format json      one JSON object per line per week\n"
         "  --format lines     the roster lines: a header, then one row per full-week\n"
         "                     run with source, label, line and OFF or ON for Mo..Su\n"
         "  --format lines-json  the roster lines, one JSON object per week whose\n"
         "                     lines are strings of a letter per day Mo..Su, O for a\n"
         "                     day off and W for a work day (\"OOWWWWO\")\n"
         "  --format html      the roster board: one HTML page for the run, a section\n"
         "                     per week (chart, figures, roster lines; with --rotation\n"
         "                     the cycle, with --compare both kinds), printable a\n"
         "                     week a page\n"
         "  --format ics       with --rotation: the days off of each position of the\n"
         "                     cycle as an iCalendar calendar (RFC 5545)\n"
         "  --best             add the fewest split runs possible for the same days off\n"
         "                     and one assignment of patterns that reaches it (the\n"
         "                     roster lines are then those of that assignment)\n"
         "  --explain          (sets --best) how many split runs are avoidable, and the\n"
         "                     nearest weeks whose best assignment has fewer\n"
         "  --explain-distance N  how far to search the nearest weeks: a change of up\n"
         "                     to N runs in all over the days, 0..9 (default 3; sets\n"
         "                     --explain)\n"
         "  --rotation         instead of the week, its rotating roster: the full-week\n"
         "                     lines (with --best those of the best assignment) in a\n"
         "                     cycle that operators work round a line a week, with no\n"
         "                     stretch of work days, across the week's end too, longer\n"
         "                     than K; when none exists, the smallest K any cycle\n"
         "                     keeps and a cycle that keeps it. Weekend-off lines (Sa\n"
         "                     and Su off) are spread round the cycle; the largest gap\n"
         "                     is the most weeks from one of them to the next.\n"
         "                     Agencies usually rotate per depot: give each depot's\n"
         "                     week as its own input line\n"
         "  --max-work-days K  the longest stretch of work days allowed, 1..13 (6)\n"
         "  --min-work-days K  with --rotation: the shortest stretch of work days, 1..13\n"
         "  --min-days-off K   with --rotation: the fewest days off together, 1..13\n"
         "  --max-days-off K   with --rotation: the most days off together, 1..13\n"
         "                     (every block is followed across the week's end)\n"
         "  --weekends-off A/B  Saturday and Sunday both off in at least A of any B\n"
         "                     weeks in a row (1 <= A <= B <= 52). With --best the\n"
         "                     best assignment among those with A*n/B (rounded up)\n"
         "                     of the n runs off at the weekend; with --rotation any\n"
         "                     B lines of the cycle in a row hold A such lines;\n"
         "                     otherwise the exchange's lines are checked. With\n"
         "                     --explain: the fewest split runs for each number of\n"
         "                     weekend-off runs\n"
         "  --cover            the fewest full-week runs that leave no work uncovered,\n"
         "                     their spare cover per day and their days off (fewest\n"
         "                     split runs, within --weekends-off); their lines are\n"
         "                     the ones --rotation and the lines formats use\n"
         "  --start YYYY-MM-DD  with --format ics: the calendars' first week is the\n"
         "                     one from the Monday on or after this date\n" +
         std::string(kRunningHelp) +
         "  -h, --help         show this text\n"
         "  -V, --version      show the version\n"
         "\n"
         "Options may be abbreviated while they stay unambiguous (--rot --max-w 5),\n"
         "and take their values as --opt=value or --opt value.\n"
         "\n"
         "Every record also gives weekendsOff, the runs with both Saturday and Sunday\n"
         "off. The nearest weeks are those at the smallest distance (the sum over the\n"
         "days of the change) that reach no split run, or if none does within N, the\n"
         "fewest; up to three, fewest split runs first, then by the change day by day\n"
         "from Monday, the smaller change first.\n"
         "\n"
         "Exit status: 0 when every week was worked out, 1 when a line or file could\n"
         "not be (each is reported on standard error; the other weeks are written),\n"
         "2 for a command line that cannot be followed, 3 for an internal error of\n"
         "the program (reported on standard error; please report it), 128 + N when\n"
         "signal N (SIGINT, SIGTERM or SIGHUP) ended the run: the weeks finished\n"
         "before it are written whole, and a second signal ends it at once.\n";
}
