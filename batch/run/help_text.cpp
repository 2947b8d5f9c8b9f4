#include "batch/run/help_text.h"

#include "batch/formats/format_table.h"
#include "batch/run/options.h"
#include "core/week.h"

namespace batch {

namespace {

// What --help says of spreadsheets, and of the options of reading and running.
constexpr const char* kSpreadsheetHelp =
    "Spreadsheets (delimited text) are read too, each file in its own form:\n"
    "fields apart at ',', ';' or tab (the one the file's first such row holds\n"
    "most, or --separator), quoted as RFC 4180 does (\"Depot, north\"), with CRLF\n"
    "or CR line ends and a byte-order mark. Without a header a first field that\n"
    "is not a number is the label ('North;6;6;6;6;6;6;6'). A first row that names\n"
    "the days is a header: the seven days in one of English, German, French,\n"
    "Spanish, Italian, Dutch or Portuguese (Mo, Mon., Monday, Di, Mié, ...; case,\n"
    "accents and a dot aside); the label's column (label, depot, name, Linie,\n"
    "... or else the first column) is found by name and other columns are passed\n"
    "over, so that rotaplan's own csv reads back. Under a header a row of totals\n"
    "(Total, Summe, ..., or the sums of the weeks above) is passed over with a\n"
    "warning. Workbooks (.xlsx, .ods, known by their content) are read directly:\n"
    "the first sheet, or --sheet NAME; sources name the sheet and the row as the\n"
    "spreadsheet shows it (depots.xlsx:Depots:6). Numbers carry no thousands\n"
    "separators.\n"
    "\n";

constexpr const char* kRunningHelp =
    "  --separator SEP    the separator of delimited files: ',', ';' or 'tab'\n"
    "  --sheet NAME       the sheet of each workbook to read (default: its first)\n"
    "  --jobs N           work N weeks at once on N threads (0: one per core;\n"
    "                     default 1); the output is the same, in input order\n"
    "  --progress, --no-progress  a line on standard error with the weeks done,\n"
    "                     the rate and the time left (by default when standard\n"
    "                     error is a terminal and the run takes over a second)\n";

// Each format's lines of --help, in the order of the table.
std::string formatHelp() {
  std::string help;
  for (const Format* format : formats()) help += format->help;
  return help;
}

}  // namespace

std::string usageSynopsis() {
  std::string compared;  // the formats that go with --compare
  for (const Format* format : formats()) {
    if (!format->takes.compare || format->needsRotation) continue;
    if (!compared.empty()) compared += '|';
    compared += format->name;
  }
  return "Usage: rotaplan (--four | --five) [--format FORMAT] [--best] [--explain]\n"
         "                [--explain-distance N] [--rotation [--max-work-days K]] [FILE...]\n"
         "       rotaplan --compare [--format " +
         compared +
         "] [--best] [--explain]\n"
         "                [--explain-distance N] [FILE...]\n"
         "       rotaplan (--four | --five) --rotation [--max-work-days K] [--best]\n"
         "                --format ics --start YYYY-MM-DD [FILE...]\n"
         "  and with any: [--separator SEP] [--sheet NAME] [--jobs N]\n"
         "                [--progress | --no-progress]\n"
         "  the labour rules: [--weekends-off A/B] [--cover], and with --rotation\n"
         "                [--min-work-days K] [--min-days-off K] [--max-days-off K]\n";
}

std::string helpText() {
  return usageSynopsis() +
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
         "                     limit is refused on that side only\n" +
         formatHelp() +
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

}  // namespace batch
