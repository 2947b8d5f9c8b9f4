/*
 * Holds the writers of CSV fields, JSON strings and message texts to exact bytes. Tables pair a
 * text with its expected output, and a parameterised test runs once for each row. The CSV table
 * serves two tests, so the writer and the check for quotes must agree on it. A separate loop
 * undoes the quoting by hand and takes off the guard, to show that the text survives the round
 * trip.
 */
#include "batch/text/quoted_text.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/param_name.h"

namespace batch {
namespace {

struct Quoted {
  const char* text;
  const char* csv;
};

class CsvFields : public testing::TestWithParam<Quoted> {};

TEST_P(CsvFields, AreQuotedAsRfc4180Does) {
  std::string out;
  appendCsvField(out, GetParam().text);
  EXPECT_EQ(out, GetParam().csv);
}

TEST_P(CsvFields, NeedQuotesExactlyWhenWrittenInQuotes) {
  // A field in quotes differs from its text by at least those quotes, and a bare one is the text
  // itself, so inequality in the table means quoted.
  EXPECT_EQ(needsCsvQuotes(GetParam().text), std::string(GetParam().text) != GetParam().csv);
}

// A guard brings quotes even where the text has no comma, quote or line break: -2 is written as
// "'-2". A text that already has an apostrophe before = gets a second one, so that taking one off
// restores it. -:12 stays bare, but -: without digits is guarded.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CsvFields,
    testing::Values(Quoted{"", ""}, Quoted{"North depot", "North depot"},
                    Quoted{"weeks.txt:3", "weeks.txt:3"}, Quoted{"East, night", "\"East, night\""},
                    Quoted{"the \"big\" one", "\"the \"\"big\"\" one\""},
                    Quoted{"two\nlines", "\"two\nlines\""}, Quoted{"cr\r", "\"cr\r\""},
                    Quoted{" lead", " lead"}, Quoted{"D\xc3\xa9p\xc3\xb4t", "D\xc3\xa9p\xc3\xb4t"},
                    // what a spreadsheet would evaluate
                    Quoted{"=SUM(A1:A2)", "\"'=SUM(A1:A2)\""},
                    Quoted{"+cmd|calc!A0", "\"'+cmd|calc!A0\""}, Quoted{"-2", "\"'-2\""},
                    Quoted{"@x", "\"'@x\""}, Quoted{"\tx", "\"'\tx\""}, Quoted{"\rx", "\"'\rx\""},
                    Quoted{"=\"a\",b", "\"'=\"\"a\"\",b\""}, Quoted{"'=x", "\"''=x\""},
                    Quoted{"'x", "'x"}, Quoted{"x=1", "x=1"}, Quoted{"-:12", "-:12"},
                    Quoted{"-:", "\"'-:\""}, Quoted{"-:1a", "\"'-:1a\""}),
    NamedBy<&Quoted::text>());

// What the csv writes reads back as it was: the guard's apostrophe is
// taken off, and only it.
TEST(CsvFields, ReadBackWithoutTheirGuard) {
  for (const std::string text :
       {"=a", "+a", "-a", "@a", "'=a", "''=a", "'", "''", "'a", "a", "", "-:5", "\ta"}) {
    std::string out;
    appendCsvField(out, text);
    std::string field = out;  // unquoted as a reader does
    if (needsCsvQuotes(text)) {
      // Drops the outer quotes: '=a was written as "''=a", which leaves ''=a here and '=a once the
      // guard is off.
      field = out.substr(1, out.size() - 2);
      std::string plain;
      for (std::size_t i = 0; i < field.size(); ++i) {
        plain += field[i];
        if (field[i] == '"') ++i;
      }
      field = plain;
    }
    EXPECT_EQ(withoutFormulaGuard(field), text) << out;
    // With the quoting undone, a guard is the one difference left between field and text.
    EXPECT_EQ(isFormulaLike(text), field != text) << text;
  }
}

struct Escaped {
  // A std::string, since one case holds a NUL byte, where a const char* would end.
  std::string text;
  std::string json;
};

class JsonStrings : public testing::TestWithParam<Escaped> {};

TEST_P(JsonStrings, AreValidJsonForAnyBytes) {
  std::string out;
  appendJsonString(out, GetParam().text);
  EXPECT_EQ(out, GetParam().json);
  EXPECT_TRUE(nlohmann::json::accept(out)) << out;
}

INSTANTIATE_TEST_SUITE_P(Kinds, JsonStrings,
                         testing::Values(Escaped{"", "\"\""}, Escaped{"a\"b\\c", "\"a\\\"b\\\\c\""},
                                         Escaped{std::string("nul\0esc\x1b", 8),
                                                 "\"nul\\u0000esc\\u001b\""},
                                         Escaped{"\xc3\xa9\xe2\x80\x94\xf0\x9f\x9a\x8c",
                                                 "\"\xc3\xa9\xe2\x80\x94\xf0\x9f\x9a\x8c\""},
                                         Escaped{"bad\xff", "\"bad\\ufffd\""},
                                         Escaped{"cut\xe2\x80", "\"cut\\ufffd\\ufffd\""},
                                         Escaped{"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},
                                         Escaped{"del\x7f"
                                                 "c1\xc2\x85",
                                                 "\"del\x7f"
                                                 "c1\xc2\x85\""}),
                         NamedBy<&Escaped::json>());

// Text from outside in a message: at most so many characters, each escape
// counting one, then an ellipsis when there is more.
struct Shown {
  std::string text;
  std::size_t characters;
  std::string shown;
};

class MessageTexts : public testing::TestWithParam<Shown> {};

TEST_P(MessageTexts, AreVisibleAndCut) {
  EXPECT_EQ(visibleText(GetParam().text, GetParam().characters), GetParam().shown);
}

// Unlike in JSON, DEL and U+0085 are escaped here, the latter as two bytes and so two escapes. A
// text of exactly the limit, abc at 3, gets no ellipsis.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MessageTexts,
    testing::Values(Shown{"North depot", 40, "North depot"}, Shown{"a\\b", 40, "a\\\\b"},
                    Shown{"esc\x1b[2J\x7f", 40, "esc\\x1b[2J\\x7f"},
                    Shown{"c1\xc2\x85", 40, "c1\\xc2\\x85"}, Shown{"bad\xff", 40, "bad\\xff"},
                    Shown{"D\xc3\xa9p\xc3\xb4t", 40, "D\xc3\xa9p\xc3\xb4t"}, Shown{"abc", 3, "abc"},
                    Shown{"abcdef", 3, "abc\u2026"}, Shown{"D\xc3\xa9pot", 2, "D\xc3\xa9\u2026"},
                    Shown{"\x01\x02\x03", 2, "\\x01\\x02\u2026"}, Shown{"x", 0, "\u2026"}),
    NamedBy<&Shown::shown>());

}  // namespace
}  // namespace batch
