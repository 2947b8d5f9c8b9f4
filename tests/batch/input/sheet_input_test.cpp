// The delimited rows of an input file: fields as RFC 4180 writes them, the
// header that names the columns, the week of a record, and the records a
// file is cut into.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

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

TEST(Headers, ThatNameSomeDaysButNotAllOnceAreBad) {
  for (const std::string row : {"label,Mo,Tu,We,Th,Fr,Sa", "Mo,Tu,We,Th,Fr,Sa,Su,Mon"}) {
    try {
      (void)headerForm(row, ',');
      ADD_FAILURE() << row;
    } catch (const BadWeek& e) {
      EXPECT_NE(std::string(e.what()).find("names each day Mo..Su once"), std::string::npos)
          << e.what();
    }
  }
}

TEST(Headers, AreNotRowsWithoutADayName) {
  EXPECT_FALSE(headerForm("x", ','));
  EXPECT_FALSE(headerForm("extrasMo,Monday1,Mond,M", ','));  // whole names only
  EXPECT_FALSE(headerForm("North,1,2,3,4,5,6,7", ','));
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
                  "\"North\" is not a whole number; a label ends with a colon or stands in the "
                  "first column"},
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
    read.records.push_back(
        {r.line, r.fault.empty() ? std::string(r.text) : r.fault, !r.fault.empty()});
    read.forms.emplace_back(form.separator, form.header);
  };
  for (;;) {
    if (most > 0) {
      if (const std::optional<InputLines> lines = reader.nextLines(most, 1 << 20)) {
        EXPECT_EQ(
            static_cast<std::size_t>(std::count(lines->text.begin(), lines->text.end(), '\n')),
            lines->lines);
        read.wholeLines += lines->lines;
        RecordReader inMemory(lines->text, reader.form(), lines->firstLine);
        while (const std::optional<InputRecord> r = inMemory.next()) add(*r, reader.form());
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
  EXPECT_EQ(read.records, (std::vector<ReadRecord>{
                              {3, "North;1;1;1;1;1;1;1;\"one\ntwo; \"\"three\"\"\n\"", false},
                              {7, "South;2;2;2;2;2;2;2;\r", false}}));
}

TEST(Records, FindTheSeparatorInTheFirstDelimitedRow) {
  EXPECT_EQ(recordsOf("1 1 1 1 1 1 1\nNorth\t1\t1\t1\t1\t1\t1\t1\n").form.separator, '\t');
  EXPECT_EQ(recordsOf("a;b,c\n").form.separator, ';');
  EXPECT_EQ(recordsOf("a;b;c\n", ',').form.separator, ',');    // as given
  EXPECT_FALSE(recordsOf("Mo: 1 2 3 4 5 6 7\n").form.header);  // a week line is no header
}

// A stray quote in a file without a header takes no week line after it.
TEST(Records, OfAStrayQuoteEndBeforeTheNextWeekLine) {
  const FileRead read = recordsOf("\"North,1,2\nmore\n1 2 3 4 5 6 7\n\"x\n");
  EXPECT_EQ(read.records, (std::vector<ReadRecord>{
                              {1, "a quoted field is not closed before the next week line", true},
                              {3, "1 2 3 4 5 6 7", false},
                              {4, "a quoted field is not closed by the end of the input", true}}));
}

TEST(Records, OfAQuoteNeverClosedEndAtTheLongestRow) {
  std::string text = "Mo,Tu,We,Th,Fr,Sa,Su,notes\n1,1,1,1,1,1,1,\"open\n";
  for (int i = 0; i < 200; ++i) text += "1,1,1,1,1,1,1,more text here\n";
  text += "2,2,2,2,2,2,2,\n";
  const FileRead read = recordsOf(text);
  ASSERT_GT(read.records.size(), 2u);
  EXPECT_TRUE(read.records[0].fault);
  EXPECT_EQ(read.records[0].line, 2);
  EXPECT_NE(read.records[0].text.find("a row longer than 4096 bytes"), std::string::npos);
  // The rows after the longest row are read again as rows.
  const long resumed = read.records[1].line;
  EXPECT_GT(resumed, 100);
  EXPECT_NE(read.records[0].text.find("passed over to line " + std::to_string(resumed - 1)),
            std::string::npos);
  for (std::size_t i = 1; i < read.records.size(); ++i) {
    EXPECT_FALSE(read.records[i].fault);
    EXPECT_EQ(read.records[i].line, resumed + static_cast<long>(i) - 1);
  }
  EXPECT_EQ(read.records.back().text, "2,2,2,2,2,2,2,");
}

// Lines of every kind a cut of whole lines must not split wrongly: rows
// whose quoted field runs over lines (closed, never closed, met by a week
// line), stray quotes, quotes in comments and in unquoted fields, lines too
// long, carriage returns, separators that come late.
std::string hostileLines(unsigned seed, int lines, bool header) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> kind(0, 19), day(0, 400);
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
      {"\t0\t0\t0\n\"open\n\"o:1 1 1 1 1 1 1\n", std::nullopt},
      {hostileLines(1, 3000, false), std::nullopt},
      {hostileLines(2, 3000, true), std::nullopt},
      {hostileLines(3, 3000, false), ';'},
      {"1 1 1 1 1 1 1\n" + hostileLines(4, 3000, false), std::nullopt},
  };
  for (const auto& [text, separator] : inputs) {
    const FileRead one = recordsOf(text, separator);
    ASSERT_GT(one.records.size(), 2u);
    for (const std::size_t most : {1u, 2u, 3u, 7u, 100u, 100000u}) {
      const FileRead whole = recordsOf(text, separator, most);
      EXPECT_EQ(whole.records, one.records) << most << " lines at most";
      EXPECT_EQ(whole.forms, one.forms) << most << " lines at most";
      // Lines are taken whole here; of many lines at once, the dense quotes
      // may leave no place to cut.
      if (text.size() > 10000 && most <= 100) {
        EXPECT_GT(whole.wholeLines, one.records.size() / 4) << most << " lines at most";
      }
    }
  }
}

}  // namespace
}  // namespace batch
