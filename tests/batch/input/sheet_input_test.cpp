// The delimited rows of an input file: fields as RFC 4180 writes them, the
// header that names the columns, the week of a record, and the records a
// file is cut into.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "batch/input/record_reader.h"
#include "batch/input/sheet_form.h"
#include "batch/input/sheet_row.h"
#include "batch/input/week_record.h"
#include "run_rotaplan.h"
#include "support/week.h"

namespace batch {
namespace {

std::string nameOf(std::string_view text) {
  std::string name;
  for (const char c : text) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name.empty() ? "empty" : name;
}

struct SplitCase {
  const char* name;
  std::string row;
  char separator;
  std::vector<std::string> fields;
};

class SheetRows : public testing::TestWithParam<SplitCase> {};

TEST_P(SheetRows, SplitAsRfc4180) {
  std::vector<SheetField> fields;
  std::string scratch;
  const SheetRowSize size = splitSheetRow(GetParam().row, GetParam().separator, fields, scratch);
  std::vector<std::string> texts;
  for (const SheetField& f : fields) texts.emplace_back(f.text);
  EXPECT_EQ(texts, GetParam().fields);
  EXPECT_EQ(size.fields, GetParam().fields.size());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SheetRows,
    testing::Values(SplitCase{"plain", "a,b,c", ',', {"a", "b", "c"}},
                    SplitCase{"blanks_around", " a , b\t,c ", ',', {"a", "b", "c"}},
                    SplitCase{"empty_fields", ",,", ',', {"", "", ""}},
                    SplitCase{"quoted_separator", "\"a,b\",c", ',', {"a,b", "c"}},
                    SplitCase{"doubled_quotes", "\"say \"\"hi\"\"\";x", ';', {"say \"hi\"", "x"}},
                    SplitCase{"quoted_line_end", "\"two\nlines\",1", ',', {"two\nlines", "1"}},
                    SplitCase{"blank_after_quote", "\"a\"  ,b", ',', {"a", "b"}},
                    SplitCase{"quote_inside_unquoted", "a\"b,c", ',', {"a\"b", "c"}},
                    SplitCase{"tab_separator_keeps_blanks", "a b\t c\t", '\t', {"a b", "c", ""}},
                    SplitCase{"other_separators_are_text", "a;b,c", '\t', {"a;b,c"}}),
    [](const testing::TestParamInfo<SplitCase>& c) { return std::string(c.param.name); });

TEST(SheetRows, RefuseABrokenQuote) {
  std::vector<SheetField> fields;
  std::string scratch;
  EXPECT_THROW(splitSheetRow("\"open,1", ',', fields, scratch), BadWeek);
  EXPECT_THROW(splitSheetRow("\"a\"b,1", ',', fields, scratch), BadWeek);
}

TEST(SheetRows, KeepSomeFieldsAndCountTheRest) {
  std::vector<SheetField> fields;
  std::string scratch;
  EXPECT_EQ(splitSheetRow("1,\"2,x\",3,4,5", ',', fields, scratch, 2).fields, 5u);
  EXPECT_EQ(fields.size(), 2u);
  EXPECT_EQ(splitSheetRow("1,2,3,4,5", ',', fields, scratch, 2, 3).fields, 3u);
}

// The scan that finds where a row ends agrees with the split: a row of
// random quotes, separators and line ends ends inside quotes exactly when
// its split finds a quoted field not closed.
TEST(SheetRows, EndInsideQuotesWhenTheSplitFindsAnOpenField) {
  const std::string alphabet = "\"\",;ab \t1";
  std::mt19937 rng(4180u);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> length(0, 14);
  int open = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string row;
    for (int n = length(rng); n > 0; --n) row += alphabet[pick(rng)];
    for (const char separator : kSheetSeparators) {
      std::vector<SheetField> fields;
      std::string scratch;
      bool notClosed = false;
      try {
        splitSheetRow(row, separator, fields, scratch);
      } catch (const BadWeek& e) {
        notClosed = std::string(e.what()) == "a quoted field is not closed";
        if (!notClosed) continue;  // text after a quote, found first: a row with a fault anyway
      }
      ASSERT_EQ(endsInsideQuotes(row, separator, false), notClosed) << '"' << row << '"';
      open += notClosed;
      // Cut where the first part ends inside quotes, as at a line end
      // inside a quoted field, the second part goes on inside them.
      const std::size_t cut = row.size() / 2;
      if (endsInsideQuotes(row.substr(0, cut), separator, false)) {
        ASSERT_EQ(endsInsideQuotes(row.substr(cut), separator, true), notClosed) << row;
      }
    }
  }
  EXPECT_GT(open, 1000);
}

TEST(SheetRows, FindTheSeparatorUsedMost) {
  EXPECT_EQ(mostUsedSeparator("a;b;c,d"), ';');
  EXPECT_EQ(mostUsedSeparator("\"a;b;c\",d"), ',');  // not inside quotes
  EXPECT_EQ(mostUsedSeparator("a\tb\tc"), '\t');
  EXPECT_EQ(mostUsedSeparator("a;b,c"), ';');  // a tie
  EXPECT_EQ(mostUsedSeparator("1 2 3"), '\0');
}

struct HeaderCase {
  std::string row;
  char separator;
  std::array<std::size_t, 7> days;
  std::optional<std::size_t> label;
};

void PrintTo(const HeaderCase& c, std::ostream* os) {
  *os << c.row;
}

class Headers : public testing::TestWithParam<HeaderCase> {};

TEST_P(Headers, NameTheColumns) {
  const std::optional<SheetForm> form = headerForm(GetParam().row, GetParam().separator);
  ASSERT_TRUE(form.has_value());
  EXPECT_TRUE(form->header);
  EXPECT_EQ(form->dayColumn, GetParam().days);
  EXPECT_EQ(form->labelColumn, GetParam().label);
  std::size_t columns = 0;
  for (const std::size_t d : GetParam().days) columns = std::max(columns, d + 1);
  if (GetParam().label) columns = std::max(columns, *GetParam().label + 1);
  EXPECT_EQ(form->columns, columns);
}

constexpr std::array<std::size_t, 7> kFirst{0, 1, 2, 3, 4, 5, 6};
constexpr std::array<std::size_t, 7> kSecond{1, 2, 3, 4, 5, 6, 7};
constexpr std::array<std::size_t, 7> kThird{2, 3, 4, 5, 6, 7, 8};

INSTANTIATE_TEST_SUITE_P(
    Forms, Headers,
    testing::Values(
        HeaderCase{"Mo,Tu,We,Th,Fr,Sa,Su", ',', kFirst, std::nullopt},
        HeaderCase{"depot;MON;tue;Wed;thu;FRI;sat;Sun", ';', kSecond, 0},
        HeaderCase{"Route\tMonday\tTuesday\tWednesday\tThursday\tFriday\tSaturday\tSunday", '\t',
                   kSecond, 0},
        HeaderCase{"source,label,Mo,Tu,We,Th,Fr,Sa,Su,weeklyRuns,extrasMo", ',', kThird, 1},
        HeaderCase{",Mo,Tu,We,Th,Fr,Sa,Su", ',', kSecond, 0},
        HeaderCase{"2024,Mo,Tu,We,Th,Fr,Sa,Su", ',', kSecond, std::nullopt},
        HeaderCase{"Su,Sa,Fr,Th,We,Tu,Mo,name", ',', {6, 5, 4, 3, 2, 1, 0}, 7},
        HeaderCase{"id,Name,Depot,Tues,Weds,Thur,Thurs_no,Fri,Sat,Sun,Mon",
                   ',',
                   {10, 3, 4, 5, 7, 8, 9},
                   2},
        HeaderCase{"\"Mo\",\"Tu\",\"We\",\"Th\",\"Fr\",\"Sa\",\"Su\",\"Label\"", ',', kFirst, 7}));

// A header in the depots' languages: the seven days in one language,
// short or full, any case, accents and a dot making no difference, and the
// label's column by its name in that language.
INSTANTIATE_TEST_SUITE_P(
    Languages, Headers,
    testing::Values(
        HeaderCase{"Depot;Mo;Di;Mi;Do;Fr;Sa;So;Summe;Bemerkungen", ';', kSecond, 0},
        HeaderCase{"Linie;Montag;Dienstag;Mittwoch;Donnerstag;Freitag;Samstag;Sonntag", ';',
                   kSecond, 0},
        HeaderCase{"Dépôt;lun.;mar.;mer.;jeu.;ven.;sam.;dim.", ';', kSecond, 0},
        HeaderCase{"nom;LUNDI;MARDI;MERCREDI;JEUDI;VENDREDI;SAMEDI;DIMANCHE", ';', kSecond, 0},
        HeaderCase{"Depósito;Lun;Mar;Mié;Jue;Vie;Sáb;Dom", ';', kSecond, 0},
        HeaderCase{"Deposito;lun;mar;mer;gio;ven;sab;dom", ';', kSecond, 0},
        HeaderCase{"Stelplaats;ma;di;wo;do;vr;za;zo", ';', kSecond, 0},
        HeaderCase{"Garagem;Seg;Ter;Qua;Qui;Sex;Sáb;Dom", ';', kSecond, 0},
        HeaderCase{"Garagem;Segunda-feira;Terça-feira;Quarta-feira;Quinta-feira;Sexta-feira;"
                   "Sábado;Domingo",
                   ';', kSecond, 0},
        // "Di" is Tuesday in German and Dutch but Sunday in French, "Do"
        // Thursday in German and Dutch but Sunday in Spanish and Italian:
        // the header as a whole says which.
        HeaderCase{"x;lu;ma;me;je;ve;sa;di", ';', kSecond, 0},
        HeaderCase{"x;lu;ma;mi;ju;vi;sa;do", ';', kSecond, 0},
        HeaderCase{"Nr;Name;Mo;Di;Mi;Do;Fr;Sa;So", ';', kThird, 1}));

TEST(Headers, ThatNameSomeDaysButNotAllOnceAreBad) {
  const std::string known =
      "; a header names each day once, in one language: English (Mo Tu We Th Fr Sa Su), German "
      "(Mo Di Mi Do Fr Sa So), French (lu ma me je ve sa di), Spanish (lu ma mi ju vi sá do), "
      "Italian (lu ma me gi ve sa do), Dutch (ma di wo do vr za zo) or Portuguese (seg ter qua qui "
      "sex sáb dom), in full or short, with or without a dot";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"label,Mo,Tu,We,Th,Fr,Sa", "the header names no Sunday (read as English)"},
      {"Mo,Tu,We,Th,Fr,Sa,Su,Mon", "the header names Monday twice (\"Mo\" and \"Mon\" in English)"},
      {"Depot;Mo;Dx;Mi;Do;Fr;Sa;So", "the header names no Tuesday (read as German)"},
      {"Depot;Mo;Tu;Mi;Do;Fr;Sa;So", "the header names no Tuesday (read as German)"},
  };
  for (const auto& [row, message] : cases) {
    try {
      (void)headerForm(row, row.find(';') != std::string::npos ? ';' : ',');
      ADD_FAILURE() << row;
    } catch (const BadWeek& e) {
      EXPECT_EQ(std::string(e.what()), message + known) << row;
    }
  }
}

TEST(Headers, AreNotRowsWithoutADayName) {
  EXPECT_FALSE(headerForm("x", ','));
  EXPECT_FALSE(headerForm("extrasMo,Monday1,Mond,M", ','));  // whole names only
  EXPECT_FALSE(headerForm("North,1,2,3,4,5,6,7", ','));
  // Fewer than four day names in any one language: a row, not a header.
  EXPECT_FALSE(headerForm("Sa,Do,Mi,1,2,3,4", ','));
}

struct RecordCase {
  std::string record;
  std::string label;
  Week week;
};

void PrintTo(const RecordCase& c, std::ostream* os) {
  *os << c.record;
}

class RowsWithoutHeader : public testing::TestWithParam<RecordCase> {};

TEST_P(RowsWithoutHeader, GiveTheLabelAndTheWeek) {
  RowScratch scratch;
  SheetForm form;
  form.separator = mostUsedSeparator(GetParam().record) == ';' ? ';' : ',';
  if (GetParam().record.find('\t') != std::string::npos) form.separator = '\t';
  const std::optional<LabelledWeek> week = readWeekRecord(GetParam().record, form, scratch);
  ASSERT_TRUE(week.has_value());
  EXPECT_EQ(week->label, GetParam().label);
  EXPECT_EQ(week->week, GetParam().week);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, RowsWithoutHeader,
    testing::Values(RecordCase{"1 2 3 4 5 6 7", "", {1, 2, 3, 4, 5, 6, 7}},
                    RecordCase{"North: 6,6,6,6,6,6,6", "North", uniformWeek(6)},
                    RecordCase{"North,6,6,6,6,6,6,6\r", "North", uniformWeek(6)},
                    RecordCase{"North depot;1;2;3;4;5;6;7", "North depot", {1, 2, 3, 4, 5, 6, 7}},
                    RecordCase{"1;2;3;4;5;6;7", "", {1, 2, 3, 4, 5, 6, 7}},
                    RecordCase{"\"Depot, north\",2,2,2,2,2,2,2", "Depot, north", uniformWeek(2)},
                    RecordCase{"\"North: depot\";2;2;2;2;2;2;2", "North: depot", uniformWeek(2)},
                    RecordCase{"\"The \"\"A\"\" line\",3,3,3,3,3,3,3,,,", "The \"A\" line",
                               uniformWeek(3)},
                    RecordCase{"East\t1\t1\t1\t1\t1\t1\t1", "East", uniformWeek(1)},
                    RecordCase{",4,4,4,4,4,4,4", "", uniformWeek(4)},
                    RecordCase{"\"1\",\"2\",3,4,5,6,7", "", {1, 2, 3, 4, 5, 6, 7}}));

struct BadRecord {
  std::string record;
  char separator;
  std::string message;  // the whole message
};

void PrintTo(const BadRecord& c, std::ostream* os) {
  *os << c.record;
}

class BadRows : public testing::TestWithParam<BadRecord> {};

TEST_P(BadRows, SayWhatFormWorks) {
  RowScratch scratch;
  SheetForm form;
  form.separator = GetParam().separator;
  try {
    (void)readWeekRecord(GetParam().record, form, scratch);
    ADD_FAILURE() << "accepted";
  } catch (const BadWeek& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Messages, BadRows,
    testing::Values(
        BadRecord{"\"1,234\",1,1,1,1,1,1", ',',
                  "\"1,234\" is not a whole number: write numbers without thousands separators"},
        BadRecord{"North;1.234;1;1;1;1;1;1", ';',
                  "\"1.234\" is not a whole number: write numbers without thousands separators"},
        BadRecord{"1 2 3 4 5 6 1.250", ',',
                  "\"1.250\" is not a whole number: write numbers without thousands separators"},
        BadRecord{"1,2,3,4,5,6,7,North", ',',
                  "found 8 fields, expected 7 days (Mo to Su); a label ends with a colon or "
                  "stands in the first column"},
        BadRecord{"North 1 2 3 4 5 6 7", ',',
                  "\"North\" is no number: a label ends with a colon, as in \"North: 1 2 3 4 5 6 "
                  "7\""},
        BadRecord{"North depot 6 6 6 6 6 6 6", ',',
                  "\"North depot\" is no number: a label ends with a colon, as in \"North depot: "
                  "6 6 6 6 6 6 6\""},
        // In a file apart by semicolons a row apart by commas is told so.
        BadRecord{"B,2,2,2,2,2,2,2", ';',
                  "\"B\" is not a whole number; a label ends with a colon or stands in the first "
                  "column, apart by \";\" as this file's rows are"},
        BadRecord{"North\xE2\x80\xAE;1;1;1;1;1;1;1", ';',
                  "the label holds an invisible control of the text's direction or breaks "
                  "(U+202E)"},
        BadRecord{"North, depot,1,2,3,4,5,6,7", ',',
                  "found 9 fields, expected a label and 7 days (Mo to Su); a label that holds "
                  "the separator is quoted"},
        BadRecord{"1;2;3;4;5;6;7;8;9", ';', "found 9 fields, expected 7 days (Mo to Su)"},
        BadRecord{"North;1;2;;4;5;6;7", ';', "We is empty"},
        BadRecord{"North;1;2;3;4;5;6;10000", ';', "Su is 10000, outside 0..9999"},
        BadRecord{"North\x1b[2J;1;1;1;1;1;1;1", ';', "the label holds a control character"},
        BadRecord{"\"North\" depot,1,1,1,1,1,1,1", ',',
                  "text after the closing quote of a field: the quotes enclose the whole field"},
        // A line without the separator or a sign of a row keeps its message.
        BadRecord{"1 2 three 4 5 6 7", ',', "\"three\" is not a whole number"},
        BadRecord{"1,2,3,4,5,6", ',', "expected seven whole numbers (Mo to Su), found 6"}),
    [](const testing::TestParamInfo<BadRecord>& c) {
      return std::to_string(c.index) + "_" + nameOf(c.param.record).substr(0, 24);
    });

TEST(RowsWithHeader, TakeTheNamedColumnsAndPassOverTheRest) {
  const SheetForm form = *headerForm("id;Depot;Su;Sa;Fr;Th;We;Tu;Mo;notes", ';');
  RowScratch scratch;
  const auto read = [&](const std::string& row) { return readWeekRecord(row, form, scratch); };
  const std::string row = "17;\"North; main\";7;6;5;4;3;2;1;\"a \"\"note\"\"\"";
  const std::optional<LabelledWeek> week = read(row);
  ASSERT_TRUE(week);
  EXPECT_EQ(week->label, "North; main");
  EXPECT_EQ(week->week, (Week{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_FALSE(read(";;;;;;;;;"));  // an empty row
  EXPECT_FALSE(read("# a comment"));
  EXPECT_FALSE(read(""));
  // A week line still reads as one.
  const std::string line = "South: 1 1 1 1 1 1 1";
  ASSERT_TRUE(read(line));
  EXPECT_EQ(read(line)->label, "South");
  try {
    (void)read("17;North;1;2;3");
    ADD_FAILURE();
  } catch (const BadWeek& e) {
    EXPECT_EQ(std::string(e.what()), "found 5 fields, expected at least 9 as in the header");
  }
  EXPECT_THROW(read("17;North;1;2;3;4;x;6;7"), BadWeek);
}

// Every line that reads as a week line (with or without a label) reads the
// same as a record of a file without a header, whatever its separator: the
// same week and label. Random lines of the characters that matter, near
// weeks and labels.
TEST(RowsWithoutHeader, ReadEveryWeekLineAsTheWeekLineReaderDoes) {
  const std::string alphabet = "0123456789 , ,\t;:\"#+-xN\r";
  std::mt19937 rng(20261224u);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> day(0, 10010);
  int weeks = 0;
  RowScratch scratch;
  for (int i = 0; i < 60000; ++i) {
    std::string line;
    if (i % 3 == 0) line = "N\"x, ;"[i % 6] + std::string(i % 4, ' ') + ":";
    for (int k = 0; k < 7; ++k) {
      if (k > 0) line += ", \t"[(i + k) % 3];
      line += std::to_string(day(rng) % (i % 5 == 1 ? 10010 : 400));
    }
    if (i % 2 == 1) line[static_cast<std::size_t>(i / 2) % line.size()] = alphabet[pick(rng)];
    std::optional<LabelledWeek> expected;
    try {
      expected = parseLabelledWeekLine(line);
    } catch (const BadWeek&) {
      continue;
    }
    for (const char separator : kSheetSeparators) {
      SheetForm form;
      form.separator = separator;
      const std::optional<LabelledWeek> read = readWeekRecord(line, form, scratch);
      ASSERT_EQ(read.has_value(), expected.has_value()) << line;
      if (!read) continue;
      EXPECT_EQ(read->week, expected->week) << line;
      EXPECT_EQ(read->label, expected->label) << line;
    }
    weeks += expected.has_value();
  }
  EXPECT_GT(weeks, 20000);
}

// The records of a file: its text written to a temporary file, read back.
struct ReadRecord {
  long line;
  std::string text;  // or the fault
  bool fault;
  bool operator==(const ReadRecord&) const = default;
};

void PrintTo(const ReadRecord& r, std::ostream* os) {
  *os << r.line << (r.fault ? " fault " : " ") << testing::PrintToString(r.text);
}

struct FileRead {
  std::vector<ReadRecord> records;
  std::vector<std::pair<char, bool>> forms;  // each record's separator and header
  SheetForm form;
  std::size_t wholeLines = 0;  // taken whole
};

// With `most`, lines are taken whole where the reader gives them, at most
// `most` at a time, and cut into records by a reader in memory.
FileRead recordsOf(const std::string& text, std::optional<char> separator = std::nullopt,
                   std::size_t most = 0) {
  const std::string path = tempPath("records.txt");
  writeFile(path, text);
  const int fd = ::open(path.c_str(), O_RDONLY);
  RecordReader reader(fd, separator);
  FileRead read;
  const auto add = [&](const InputRecord& r, const SheetForm& form) {
    read.records.push_back({r.line,
                            !r.fault.empty()     ? r.fault
                            : !r.warning.empty() ? r.warning
                                                 : std::string(r.text),
                            !r.fault.empty()});
    read.forms.emplace_back(form.separator, form.header);
  };
  for (;;) {
    if (most > 0) {
      if (const std::optional<InputLines> lines = reader.nextLines(most, 1 << 20)) {
        read.wholeLines += static_cast<std::size_t>(lines->rows);
        RecordReader inMemory(lines->text, reader.form(), lines->firstRow);
        while (const std::optional<InputRecord> r = inMemory.next()) {
          EXPECT_GE(r->line, lines->firstRow);
          EXPECT_LT(r->line, lines->firstRow + lines->rows) << "a row beyond the lines' rows";
          add(*r, reader.form());
        }
        continue;
      }
    }
    const std::optional<InputRecord> r = reader.next();
    if (!r) break;
    add(*r, reader.form());
  }
  read.form = reader.form();
  ::close(fd);
  return read;
}

TEST(Records, OfAHeaderedFileKeepTheirFirstLine) {
  const FileRead read = recordsOf(
      "\xEF\xBB\xBF# exported\r\n"
      "Depot;Mo;Tu;We;Th;Fr;Sa;Su;Notes\r\n"
      "North;1;1;1;1;1;1;1;\"one\r\ntwo; \"\"three\"\"\r\n\"\r\n"
      "\r\n"
      "South;2;2;2;2;2;2;2;\r\n");
  EXPECT_TRUE(read.form.header);
  EXPECT_EQ(read.form.separator, ';');
  // Numbered as a spreadsheet shows them: the quoted line ends of North's
  // notes do not count, the blank line does.
  EXPECT_EQ(read.records, (std::vector<ReadRecord>{
                              {3, "North;1;1;1;1;1;1;1;\"one\ntwo; \"\"three\"\"\n\"", false},
                              {5, "South;2;2;2;2;2;2;2;\r", false}}));
}

// Lines end at LF, CR LF and a carriage return on its own, also when a
// read ends between the CR and its LF.
TEST(Records, EndAtEachKindOfLineEnd) {
  const FileRead read =
      recordsOf("1 1 1 1 1 1 1\r2 2 2 2 2 2 2\r\n3 3 3 3 3 3 3\n\r4 4 4 4 4 4 4\r");
  EXPECT_EQ(read.records, (std::vector<ReadRecord>{{1, "1 1 1 1 1 1 1", false},
                                                   {2, "2 2 2 2 2 2 2\r", false},
                                                   {3, "3 3 3 3 3 3 3", false},
                                                   {5, "4 4 4 4 4 4 4", false}}));
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  RecordReader reader(fds[0], std::nullopt);
  ASSERT_EQ(::write(fds[1], "5 5 5 5 5 5 5\r", 14), 14);
  ASSERT_EQ(::write(fds[1], "\n6 6 6 6 6 6 6", 14), 14);
  ::close(fds[1]);
  std::vector<std::string> rows;
  while (const std::optional<InputRecord> r = reader.next()) rows.emplace_back(r->text);
  ::close(fds[0]);
  EXPECT_EQ(rows, (std::vector<std::string>{"5 5 5 5 5 5 5\r", "6 6 6 6 6 6 6"}));
}

TEST(Records, FindTheSeparatorInTheFirstDelimitedRow) {
  EXPECT_EQ(recordsOf("1 1 1 1 1 1 1\nNorth\t1\t1\t1\t1\t1\t1\t1\n").form.separator, '\t');
  EXPECT_EQ(recordsOf("a;b,c\n").form.separator, ';');
  EXPECT_EQ(recordsOf("a;b;c\n", ',').form.separator, ',');    // as given
  EXPECT_FALSE(recordsOf("Mo: 1 2 3 4 5 6 7\n").form.header);  // a week line is no header
}

// A stray quote takes no week after it: a quoted field that meets a line
// that is a whole week by itself, in any form, ends before it; its lines
// are rows of their own.
TEST(Records, OfAStrayQuoteEndBeforeTheNextWeek) {
  const FileRead read = recordsOf("\"North,1,2\nmore\n1 2 3 4 5 6 7\n\"x\n");
  EXPECT_EQ(read.records, (std::vector<ReadRecord>{
                              {1, "a quoted field is not closed before the next week line", true},
                              {3, "1 2 3 4 5 6 7", false},
                              {4, "a quoted field is not closed by the end of the input", true}}));
  const std::string notClosed = "a quoted field is not closed before the next week line";
  for (const char* form :
       {"A,1,1,1,1,1,1,1\n\"B,2,2,2,2,2,2,2\nC,3,3,3,3,3,3,3\nD,4,4,4,4,4,4,4\n",
        "A;1;1;1;1;1;1;1\n\"B;2;2;2;2;2;2;2\nC;3;3;3;3;3;3;3\nD;4;4;4;4;4;4;4\n",
        "A\t1\t1\t1\t1\t1\t1\t1\n\"B\t2\t2\t2\t2\t2\t2\t2\nC\t3\t3\t3\t3\t3\t3\t3\n"
        "D\t4\t4\t4\t4\t4\t4\t4\n"}) {
    const FileRead each = recordsOf(form);
    ASSERT_EQ(each.records.size(), 4u) << form;
    EXPECT_EQ(each.records[1], (ReadRecord{2, notClosed, true})) << form;
    EXPECT_EQ(each.records[2].line, 3);
    EXPECT_EQ(each.records[2].text.substr(0, 1), "C");
    EXPECT_EQ(each.records[3].text.substr(0, 1), "D");
  }
  // With a header too, and its notes' line ends still read as such.
  const FileRead headed = recordsOf(
      "Depot;Mo;Tu;We;Th;Fr;Sa;Su;Notes\nA;1;1;1;1;1;1;1;\"a\nnote\"\nB;2;2;2;2;2;2;2;\"open\n"
      "C;3;3;3;3;3;3;3;\nD;4;4;4;4;4;4;4\n");
  EXPECT_EQ(headed.records, (std::vector<ReadRecord>{{2, "A;1;1;1;1;1;1;1;\"a\nnote\"", false},
                                                     {3, notClosed, true},
                                                     {4, "C;3;3;3;3;3;3;3;", false},
                                                     {5, "D;4;4;4;4;4;4;4", false}}));
}

// A quoted field that runs over many lines, longer than a row may be, is
// one fault, and every week after it is read.
TEST(Records, OfAnOverLongQuotedFieldAreOneFault) {
  std::string text = "Mo,Tu,We,Th,Fr,Sa,Su,notes\n1,1,1,1,1,1,1,\"open\n";
  for (int i = 0; i < 200; ++i) text += "more text of the notes, line " + std::to_string(i) + "\n";
  text += "2,2,2,2,2,2,2,\n3,3,3,3,3,3,3,\n";
  const FileRead read = recordsOf(text);
  EXPECT_EQ(
      read.records,
      (std::vector<ReadRecord>{
          {2, "a row longer than 4096 bytes (a quoted field that is not closed?), passed over",
           true},
          {203, "2,2,2,2,2,2,2,", false},
          {204, "3,3,3,3,3,3,3,", false}}));
}

// The rows of totals under a header: by their label, in any of the
// languages, or by their numbers when they have no label; the sums start
// again after each total. What looks like a sum but is none stays a week.
TEST(Records, OfTotalsArePassedOverWithAWarning) {
  const std::string path = tempPath("totals.txt");
  // The warnings come as records of their own: read them through the program.
  writeFile(path,
            "Depot;Mo;Tu;We;Th;Fr;Sa;Su\n"
            "A;1;1;1;1;1;1;1\n;1;1;1;1;1;1;1\n"                     // under one week: no total
            ";2;2;2;2;2;2;2\n"                                      // the sum of the two above
            "B;0;0;0;0;0;0;0\nC;0;0;0;0;0;0;0\n;0;0;0;0;0;0;0\n"    // zeros are no sum
            "D;1;2;3;4;5;6;7\nE;3;3;3;3;3;3;3\nF;4;5;6;7;8;9;10\n"  // labelled: a depot
            "GESAMT.;9;9;9;9;9;9;9\nTotaal;1;1;1;1;1;1;1\n");
  const Ran run = runRotaplan("--four --format csv '" + path + "'");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "rotaplan: " + path +
                         ":4: warning: a row of totals (each day the sum of the 2 weeks "
                         "above), passed over\nrotaplan: " +
                         path +
                         ":11: warning: a row of totals (labelled "
                         "\"GESAMT.\"), passed over\nrotaplan: " +
                         path +
                         ":12: warning: a row of totals "
                         "(labelled \"Totaal\"), passed over\n");
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 9);  // the header, eight weeks
}

// A header that names the days wrongly is one fault: the rows under it
// cannot be read without it, and are passed over without a message each.
TEST(Records, UnderARefusedHeaderArePassedOver) {
  const FileRead read = recordsOf("Depot;Mo;Dx;Mi;Do;Fr;Sa;So;Summe\nNord;6;6;6;6;6;6;6;42\n");
  ASSERT_EQ(read.records.size(), 1u);
  EXPECT_TRUE(read.records[0].fault);
  EXPECT_TRUE(read.records[0].text.ends_with("; the rows under it are passed over"));
}

// Lines of every kind a cut of whole lines must not split wrongly: rows
// whose quoted field runs over lines (closed, never closed, met by a week
// line, running on far beyond the longest row), stray quotes, quotes in
// comments and in unquoted fields, lines too long, carriage returns (CR LF
// and on their own), blank quoted rows, separators that come late, rows of
// totals.
std::string hostileLines(unsigned seed, int lines, bool header) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> kind(0, 23), day(0, 400);
  const auto week = [&](const char* separator) {
    std::string w = std::to_string(day(rng));
    for (int d = 1; d < 7; ++d) w += separator + std::to_string(day(rng));
    return w;
  };
  std::string text = header ? "Depot;Mon;Tue;Wed;Thu;Fri;Sat;Sun;Notes\n" : "";
  for (int i = 0; i < lines; ++i) {
    switch (kind(rng)) {
      case 0:
        text += "\"Depot, \"\"north\"\"\"," + week(",");
        break;
      case 1:
        text += "\"Never closed," + week(",");
        break;
      case 2:
        text += "\"North\r\ndepot\"," + week(",");
        break;
      case 3:
        text += "\"two\nlines\nor three\";" + week(";") + ";\"a\nnote\"";
        break;
      case 4:
        text += std::string(4000 + static_cast<std::size_t>(day(rng)) * 3, 'x') + "\"";
        break;
      case 5:
        text += "a\"b,\"c";
        break;
      case 6:
        text += "# a comment, with \"a quote";
        break;
      case 7:
        text += "\r";
        break;
      case 8:
        text += week(";");
        break;
      case 9:
        text += week("\t");
        break;
      case 10:
        text += "\"open";
        break;
      case 11:
        text += "close\"," + week(",");
        break;
      case 12:
        text += "";
        break;
      case 13:
        text += "North;" + week(";") + ";\"one\r\ntwo\"";
        break;
      case 14:
        text += week(",") + "\r" + week(" ") + "\r\r";
        break;
      case 15:
        text += "\"over a CR\rof its own\"," + week(",");
        break;
      case 16:
        text += i % 2 ? "\"\",\"\"" : "\"\";\" \";\"\"";
        break;
      case 17:  // now and then passed over far beyond the longest row, to its closing quote
        text += "\"runs on";
        for (int l = 0; l < (i % 4 == 0 ? 180 : 3); ++l) {
          text += "\nthe same field, line " + std::to_string(l);
        }
        text += "\"," + week(",");
        break;
      case 18:
        text += "Total;" + week(";");
        break;
      default:
        text += week(i % 2 ? " " : ",");
        break;
    }
    text += "\n";
  }
  return text;
}

// Whole lines, however many at a time, cut into records in memory, are the
// records one by one, in the same forms.
TEST(Records, TakenAsWholeLinesAreTheRecordsOneByOne) {
  const std::vector<std::pair<std::string, std::optional<char>>> inputs = {
      {"\"North,1,2\nmore\n1 2 3 4 5 6 7\n\"x\n", std::nullopt},
      {"1 1 1 1 1 1 1\n2 2 2 2 2 2 2\n\"a,b\",1,1,1,1,1,1,1\n3 3 3 3 3 3 3\n", std::nullopt},
      {"1 1 1 1 1 1 1\n# 1,2\n\"x\" 2 2 2 2 2 2 2\n3\t3\t3\t3\t3\t3\t3\n", std::nullopt},
      // The open row ends before the week line, seen only when read with it.
      {"\t0\t0\t0\n\"open\no:1 1 1 1 1 1 1\n", std::nullopt},
      {"\t0\t0\t0\n\"open\n\"o:1 1 1 1 1 1 1\n", std::nullopt},
      {hostileLines(1, 3000, false), std::nullopt},
      {hostileLines(2, 3000, true), std::nullopt},
      {hostileLines(3, 3000, false), ';'},
      {"1 1 1 1 1 1 1\n" + hostileLines(4, 3000, false), std::nullopt},
  };
  for (const auto& [text, separator] : inputs) {
    const FileRead one = recordsOf(text, separator);
    ASSERT_GE(one.records.size(), 2u);
    for (const std::size_t most : {1u, 2u, 3u, 7u, 100u, 100000u}) {
      const FileRead whole = recordsOf(text, separator, most);
      EXPECT_EQ(whole.records, one.records) << most << " lines at most";
      EXPECT_EQ(whole.forms, one.forms) << most << " lines at most";
      // Lines are taken whole here; of many lines at once, the dense quotes
      // may leave no place to cut.
      if (text.size() > 10000 && most <= 100 && !one.forms.front().second) {
        EXPECT_GT(whole.wholeLines, one.records.size() / 4) << most << " lines at most";
      }
    }
  }
}

}  // namespace
}  // namespace batch
