/*
 * Puts the synopsis and the --help text together as strings and leaves the printing to the caller.
 * What concerns the formats is drawn from formats(), so an entry added to that table shows up here
 * by itself. The other options are described by hand, apart from the parser in options.cpp, and
 * have to be changed together with it. helpText contains the synopsis, so a change to
 * usageSynopsis shows in both.
 */
#include "batch/run/help_text.h"

#include "batch/formats/format_table.h"
#include "batch/run/options.h"
#include "core/week.h"

namespace batch {

namespace {

// What --help opens with: what the program does, three examples and where
// the rest is said.
constexpr const char* kOpening =
    "rotaplan works out the runs and days off of many weeks at once. For example:\n"
    "  rotaplan --four weeks.txt | lp        each week's printed page, on the printer\n"
    "  rotaplan --five --best --format csv weeks.txt > weeks.csv\n"
    "  rotaplan --five --rotation --format html --start 2027-01-04 a.txt > board.html\n"
    "Everything it does, with more examples: man rotaplan\n"
    "\n";

// Descriptions start after 21 characters, and so do the lines that carry them on; an option too
// long for that is followed by two blanks instead. The lines are broken by hand, since nothing
// wraps them later. The defaults named here (one job, the first sheet, progress on a terminal) are
// plain words and do not follow the code when it changes.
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
  // The texts are joined with nothing between them, so each format's help must consist of whole
  // lines and end in a line feed, or the next format would start on its last line.
  for (const Format* format : formats()) help += format->help;
  return help;
}

}  // namespace

// Gives the usage lines, ending in one line feed and without an empty line after them; helpText
// adds that itself. The list of formats is set into its line unwrapped, so each further format
// that takes --compare makes that line longer.
std::string usageSynopsis() {
  std::string compared;  // the formats that go with --compare
  for (const Format* format : formats()) {
    // A format that needs --rotation is left out even if it takes --compare, because the parser
    // refuses those two options together and the synopsis would promise a command line that cannot
    // work.
    if (!format->takes.compare || format->needsRotation) continue;
    // Tests the text gathered so far and not the place in the table, as formats may have been
    // skipped before. With three formats of which the first is skipped, the result is
    // "second|third", without a bar in front.
    if (!compared.empty()) compared += '|';
    compared += format->name;
  }
  return "Usage: rotaplan (--four | --five) [--format FORMAT] [--best] [--explain]\n"
         "                [--explain-distance N] [--rotation [--max-work-days K]] [FILE...]\n"
         "       rotaplan --compare [--format " +
         compared +
         "] [--best] [--explain]\n"
         "                [--explain-distance N] [FILE...]\n"
         "       rotaplan (--four | --five) --rotation --format ics|dates\n"
         "                --start YYYY-MM-DD [--operators FILE] [--output-dir DIR]\n"
         "                [--position K] [--weeks W] [FILE...]\n"
         "  and with any: [--separator SEP] [--sheet NAME] [--jobs N]\n"
         "                [--progress | --no-progress]\n"
         "  the labour rules: [--weekends-off A/B] [--cover], and with --rotation\n"
         "                [--min-work-days K] [--min-days-off K] [--max-days-off K]\n"
         "  the board: [--title TEXT] [--start YYYY-MM-DD] [--operators FILE]\n";
}

// Joins the opening, the synopsis, the form of a week, the options and the exit statuses, in that
// order. The formats' own lines come between --compare and --best, and the running options just
// before --help. A new option of the planner or the board belongs in the long text here, one about
// reading or running in kRunningHelp.
std::string helpText() {
  // Only the largest number of runs a day is taken from its constant. The other ranges, such as
  // 1..13 days, 0..9 for the distance and B up to 52, are written out, while the parser checks
  // against kLongestBlockRule, kExplainDistanceMax and kLongestWeekendWindow; a change to one of
  // those has to be made here as well. The same goes for the exit statuses at the end, which
  // repeat exit_status.h and the 128 + N of runBatch.
  return std::string(kOpening) + usageSynopsis() +
         "\n"
         "A week is one line of seven whole numbers 0.." +
         std::to_string(kDayRunsMax) +
         ", the runs needed Monday to\n"
         "Sunday, apart at commas, blanks or tabs, after an optional label and a colon\n"
         "('North depot: 6 6 6 6 6 6 6'; at most 60 characters of printable UTF-8).\n"
         "Blank lines and '#' lines are passed over. Spreadsheets are read too: delimited\n"
         "text (',', ';' or tab, quoted as RFC 4180 does), with a header that names the\n"
         "days in one of seven languages or without, and workbooks (.xlsx, .ods: the\n"
         "first sheet, or --sheet NAME); so is rotaplan's own csv. A row of totals\n"
         "under a header is passed over with a warning. Every record carries its\n"
         "source (FILE:LINE, -:LINE for standard input, FILE:SHEET:ROW) and its label.\n"
         "\n"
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
         "                     lines in a cycle that operators work round a line a\n"
         "                     week (the lines are the roster's positions), with no\n"
         "                     stretch of work days, across the week's end too,\n"
         "                     longer than K; give each depot's week its own line\n"
         "  --max-work-days K  the longest stretch of work days allowed, 1..13 (6)\n"
         "  --min-work-days K  with --rotation: the shortest stretch of work days, 1..13\n"
         "  --min-days-off K   with --rotation: the fewest days off together, 1..13\n"
         "  --max-days-off K   with --rotation: the most days off together, 1..13\n"
         "  --weekends-off A/B  Saturday and Sunday both off in at least A of any B\n"
         "                     weeks in a row (1 <= A <= B <= 52)\n"
         "  --cover            the fewest full-week runs that leave no work uncovered,\n"
         "                     their spare cover per day and their days off\n"
         "  --start YYYY-MM-DD  the first week of the calendars, the dated roster and\n"
         "                     the board's dates: that of the Monday on or after it\n"
         "  --title TEXT       the board's title, over each week's sheet\n"
         "  --operators FILE   the operators' names, one a line in the order of the\n"
         "                     positions at the first week ('DEPOT:' lines before a\n"
         "                     depot's names), on the board, the calendars and the\n"
         "                     dated roster; a position without a name is vacant\n"
         "  --output-dir DIR   with ics: a calendar file per position in DIR\n"
         "  --position K       with ics: the calendar of position K alone\n"
         "  --weeks W          with dates: W weeks (default: one turn of the cycle)\n" +
         std::string(kRunningHelp) +
         "  -h, --help         show this text\n"
         "  -V, --version      show the version\n"
         "\n"
         "Options may be abbreviated while they stay unambiguous (--rot --max-w 5),\n"
         "and take their values as --opt=value or --opt value; format names in any\n"
         "case.\n"
         "\n"
         "Exit status: 0 when every week was worked out, 1 when a line or file could\n"
         "not be (each is reported on standard error; the other weeks are written),\n"
         "2 for a command line that cannot be followed, 3 for an internal error (please\n"
         "report it), 128 + N when signal N ended the run.\n";
}

}  // namespace batch
