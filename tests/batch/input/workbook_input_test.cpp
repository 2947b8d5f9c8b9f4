// Workbooks read as tables: the kept workbooks that openpyxl and
// LibreOffice wrote (.xlsx and .ods) give their sheets' weeks by the rows a
// spreadsheet shows, and every hostile archive or file is one clear fault;
// the pieces: numbers stored as floats, cell references; libzip and expat
// loaded by the program only when it reads a workbook.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "batch/input/expat_library.h"
#include "batch/input/input_reader.h"
#include "batch/input/sheet_cells.h"
#include "batch/input/week_record.h"
#include "batch/input/zip_library.h"
#include "run_rotaplan.h"

namespace batch {
namespace {

// What one input gives: its records as "ROW label Mo..Su", "ROW fault: ...",
// "ROW warning: ...", and the sheet read.
struct Read {
  std::vector<std::string> records;
  std::string sheet;
};

Read readInput(const std::string& path, std::optional<std::string> sheet = std::nullopt,
               std::size_t skip = 0) {
  const std::string copy = tempPath("input");
  writeFile(copy, readFile(path).substr(skip));
  const int fd = ::open(copy.c_str(), O_RDONLY);
  InputReader reader(fd, {std::nullopt, std::move(sheet)});
  RowScratch scratch;
  Read read;
  while (const std::optional<InputRecord> r = reader.next()) {
    std::string text = std::to_string(r->line);
    if (!r->fault.empty()) {
      text += " fault: " + r->fault;
    } else if (!r->warning.empty()) {
      text += " warning: " + r->warning;
    } else {
      try {
        const std::optional<LabelledWeek> week = readWeekRecord(r->text, reader.form(), scratch);
        if (!week) continue;
        text += " " + std::string(week->label);
        for (const Count day : week->week) text += " " + std::to_string(day);
      } catch (const BadWeek& e) {
        text += std::string(" bad: ") + e.what();
      }
    }
    read.records.push_back(text);
  }
  read.sheet = reader.sheet();
  ::close(fd);
  return read;
}

const std::string kWorkbooks = ROTAPLAN_WORKBOOKS;

class KeptWorkbooks : public testing::TestWithParam<const char*> {};

TEST_P(KeptWorkbooks, GiveTheirSheetsWeeks) {
  const std::string path = kWorkbooks + "/" + GetParam();
  const Read first = readInput(path);
  EXPECT_EQ(first.sheet, "Depots");
  // German days, a notes cell of two lines, numbers stored as 6.0, a
  // blank row, a merged cell, a row of totals (in openpyxl's without the
  // values of its formulas).
  EXPECT_EQ(first.records, (std::vector<std::string>{
                               "2 Nord 6 6 6 6 6 6 6", "3 Süd 4 5 6 7 8 9 10",
                               "5 Ost 1 1 1 1 1 1 1", "6 West 2 2 2 2 2 2 2",
                               "7 warning: a row of totals (labelled \"Summe\"), passed over"}));
  const Read english = readInput(path, "English");
  EXPECT_EQ(english.sheet, "English");
  EXPECT_EQ(english.records, (std::vector<std::string>{"2 East 1 2 3 4 5 6 7",
                                                       "3 bad: \"6.5\" is not a whole number",
                                                       "4 North 3 3 3 3 3 3 3"}));
  EXPECT_EQ(
      readInput(path, "Depot").records,
      (std::vector<std::string>{
          "0 fault: the workbook has no sheet \"Depot\"; its sheets: \"Depots\", \"English\""}));
}

INSTANTIATE_TEST_SUITE_P(Writers, KeptWorkbooks,
                         testing::Values("openpyxl.xlsx", "libreoffice.xlsx", "libreoffice.ods"),
                         [](const testing::TestParamInfo<const char*>& c) {
                           std::string name = c.param;
                           for (char& ch : name) {
                             if (ch == '.') ch = '_';
                           }
                           return name;
                         });

struct Hostile {
  const char* file;  // in the fuzzer's corpus, after its byte that chooses the sheet
  std::vector<std::string> records;
};

void PrintTo(const Hostile& h, std::ostream* os) {
  *os << h.file;
}

class HostileWorkbooks : public testing::TestWithParam<Hostile> {};

// Each is one message (the widest row also its own message as a row that
// is no week), in bounded memory and time.
TEST_P(HostileWorkbooks, AreOneClearFault) {
  EXPECT_EQ(
      readInput(std::string(ROTAPLAN_WORKBOOK_CORPUS) + "/" + GetParam().file, std::nullopt, 1)
          .records,
      GetParam().records);
}

INSTANTIATE_TEST_SUITE_P(
    Archives, HostileWorkbooks,
    testing::Values(
        Hostile{"bomb.xlsx",
                {"0 fault: the workbook unpacks to more than 256 MiB (a zip bomb?): the rest is "
                 "not read"}},
        Hostile{"path_outside.xlsx",
                {"0 fault: the sheet \"Sheet1\" cannot be read: its part "
                 "\"../../../../etc/passwd\" lies outside the workbook"}},
        Hostile{"million_columns.xlsx",
                {"2 fault: cells beyond column AMJ (the 1024th) are passed over, the first in "
                 "column AMK of this row",
                 "2 1 1 1 1 1 1 1 1"}},  // its label in column A is "1"
        Hostile{"million_rows.ods",
                {"0 fault: the sheet \"Sheet1\" holds more than 4000000 cells: the rest is not "
                 "read"}},
        Hostile{"broken_xml.xlsx",
                {"0 fault: the workbook's part \"xl/worksheets/sheet1.xml\" is broken XML (line "
                 "1: not well-formed (invalid token)): not read"}},
        Hostile{"entities.xlsx",
                {"0 fault: the workbook's part \"xl/worksheets/sheet1.xml\" has a document type, "
                 "which no workbook has: not read"}},
        Hostile{"encrypted.ods",
                {"0 fault: the workbook is encrypted (protected by a password): save it without "
                 "one"}},
        Hostile{"no_workbook.zip",
                {"0 fault: a zip archive that is no workbook: rotaplan reads .xlsx and .ods "
                 "workbooks, and text"}},
        Hostile{"old.xls",
                {"0 fault: an Excel 97-2003 workbook (.xls) or another old binary file, which "
                 "rotaplan does not read: save it as .xlsx, .ods or CSV (UTF-8)"}},
        Hostile{"utf16.csv",
                {"0 fault: UTF-16 text, which rotaplan does not read: save it as UTF-8 (a "
                 "spreadsheet's Save As: Text CSV, character set Unicode (UTF-8)), or convert it "
                 "with iconv -f UTF-16 -t UTF-8"}}),
    [](const testing::TestParamInfo<Hostile>& c) {
      std::string name = c.param.file;
      for (char& ch : name) {
        if (ch == '.') ch = '_';
      }
      return name;
    });

// Sheets that leave the XML scanner's subset after their first pieces (a
// comment after the last row, CDATA in it), the rows before already given
// when expat reads the part again: every row once, in order, the last as
// only expat reads it.
TEST(WorkbooksReadAgainByExpat, GiveEveryRowOnce) {
  for (const auto& [file, last] :
       {std::pair{"late_comment.xlsx", "1001 Depot 0 & Co 0 1 2 3 4 5 6"},
        std::pair{"late_cdata.ods",
                  "2002 warning: a row of totals (labelled \"Summe\"), passed over"}}) {
    const Read read =
        readInput(std::string(ROTAPLAN_WORKBOOK_CORPUS) + "/" + file, std::nullopt, 1);
    EXPECT_EQ(read.sheet, "Depots") << file;
    ASSERT_FALSE(read.records.empty()) << file;
    EXPECT_EQ(read.records.back(), last) << file;
    long row = 1;
    for (const std::string& record : read.records) {
      EXPECT_EQ(std::stol(record), ++row) << file;
    }
  }
}

// A library that is missing, or that lacks a function, is a fault of every
// workbook read that says so; the installed ones have every function.
TEST(WorkbookLibraries, SayWhatCannotBeLoaded) {
  const zip_library::Loaded noZip = zip_library::load("libno-such-zip.so.9");
  EXPECT_EQ(
      noZip.error,
      "cannot read workbooks: libno-such-zip.so.9 is not installed (Debian's package libzip4)");
  const zip_library::Loaded notZip = zip_library::load("libc.so.6");
  EXPECT_EQ(notZip.error, "cannot read workbooks: libc.so.6 lacks zip_error_init");
  EXPECT_EQ(notZip.call.zip_file_strerror, nullptr);
  EXPECT_EQ(zip_library::archives().error, "");
  EXPECT_NE(zip_library::archives().call.zip_file_strerror, nullptr);

  EXPECT_EQ(expat_library::load("libno-such-expat.so.9").error,
            "cannot read workbooks: libno-such-expat.so.9 is not installed (Debian's package "
            "libexpat1)");
  const expat_library::Loaded notExpat = expat_library::load("libc.so.6");
  EXPECT_EQ(notExpat.error, "cannot read workbooks: libc.so.6 lacks XML_ParserCreate");
  EXPECT_EQ(notExpat.call.XML_GetCurrentLineNumber, nullptr);
  EXPECT_EQ(expat_library::parser().error, "");
  EXPECT_NE(expat_library::parser().call.XML_GetCurrentLineNumber, nullptr);
}

// The libraries the program loads, as the dynamic loader reports them.
std::string librariesLoaded(const std::string& input) {
  const std::string err = tempPath("loader");
  const std::string command = std::string("LD_DEBUG=files '") + ROTAPLAN_BINARY +
                              "' --four --format csv '" + input + "' >/dev/null 2>'" + err + "'";
  EXPECT_NE(std::system(command.c_str()), -1);
  const std::string said = readFile(err);
  std::remove(err.c_str());
  return said;
}

// Its start pays for neither: a week line loads them not, a workbook both.
TEST(WorkbookLibraries, AreLoadedOnlyForAWorkbook) {
  const std::string week = tempPath("week.txt");
  writeFile(week, "6,6,6,6,6,6,6\n");
  const std::string plain = librariesLoaded(week);
  std::remove(week.c_str());
  ASSERT_NE(plain.find("file=libc.so.6"), std::string::npos) << plain;
  EXPECT_EQ(plain.find("libzip.so"), std::string::npos) << plain;
  EXPECT_EQ(plain.find("libexpat.so"), std::string::npos) << plain;
  const std::string book = librariesLoaded(kWorkbooks + "/openpyxl.xlsx");
  EXPECT_NE(book.find("file=libzip.so.4 [0];  dynamically loaded by"), std::string::npos) << book;
  EXPECT_NE(book.find("file=libexpat.so.1 [0];  dynamically loaded by"), std::string::npos) << book;
}

TEST(WorkbookCells, NumbersStoredAsFloatsAreWholeWhereTheyAreSo) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"6", "6"},     {"6.0", "6"},   {"6E0", "6"},         {"5.9999999999999991", "6"},
      {"-0", "0"},    {"6.5", "6.5"}, {"0.25", "0.25"},     {"1e300", "1e300"},
      {"abc", "abc"}, {"", ""},       {"10000.0", "10000"}, {"nan", "nan"}};
  for (const auto& [stored, read] : cases) EXPECT_EQ(numberOfCell(stored), read) << stored;
}

TEST(WorkbookCells, ReferencesNameTheirColumns) {
  EXPECT_EQ(columnOfReference("A1"), 0u);
  EXPECT_EQ(columnOfReference("b3"), 1u);
  EXPECT_EQ(columnOfReference("AMJ7"), 1023u);
  EXPECT_EQ(columnOfReference("XFD1048576"), 16383u);
  EXPECT_EQ(columnOfReference("12"), std::nullopt);
  EXPECT_EQ(columnOfReference("ABCDE1"), std::nullopt);
  EXPECT_EQ(columnName(0), "A");
  EXPECT_EQ(columnName(25), "Z");
  EXPECT_EQ(columnName(26), "AA");
  EXPECT_EQ(columnName(1023), "AMJ");
}

}  // namespace
}  // namespace batch
