/*
 * Checks the two writers of quoted text byte for byte: each test appends one text to an empty
 * string and compares the result with the expected field. For CSV, the predicate that tells
 * whether quotes are needed is held to the same table as the writer, so the two must agree. For
 * JSON, the nlohmann parser must accept the result as well.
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
  // The text is made a std::string so that characters are compared; two bare const char* would
  // compare addresses.
  EXPECT_EQ(needsCsvQuotes(GetParam().text), std::string(GetParam().text) != GetParam().csv);
}

// A comma, a quote, a line feed or a carriage return brings quotes; a leading space and bytes
// above ASCII do not.
INSTANTIATE_TEST_SUITE_P(Kinds, CsvFields,
                         testing::Values(Quoted{"", ""}, Quoted{"North depot", "North depot"},
                                         Quoted{"weeks.txt:3", "weeks.txt:3"},
                                         Quoted{"East, night", "\"East, night\""},
                                         Quoted{"the \"big\" one", "\"the \"\"big\"\" one\""},
                                         Quoted{"two\nlines", "\"two\nlines\""},
                                         Quoted{"cr\r", "\"cr\r\""}, Quoted{" lead", " lead"},
                                         Quoted{"D\xc3\xa9p\xc3\xb4t", "D\xc3\xa9p\xc3\xb4t"}),
                         NamedBy<&Quoted::text>());

struct Escaped {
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

// The NUL case passes its length, 8, since the text would otherwise end at the NUL. Each byte
// outside valid UTF-8 becomes a replacement character of its own: the cut sequence e2 80 gives
// two, the encoded surrogate ed a0 80 three.
INSTANTIATE_TEST_SUITE_P(Kinds, JsonStrings,
                         testing::Values(Escaped{"", "\"\""}, Escaped{"a\"b\\c", "\"a\\\"b\\\\c\""},
                                         Escaped{std::string("nul\0esc\x1b", 8),
                                                 "\"nul\\u0000esc\\u001b\""},
                                         Escaped{"\xc3\xa9\xe2\x80\x94\xf0\x9f\x9a\x8c",
                                                 "\"\xc3\xa9\xe2\x80\x94\xf0\x9f\x9a\x8c\""},
                                         Escaped{"bad\xff", "\"bad\\ufffd\""},
                                         Escaped{"cut\xe2\x80", "\"cut\\ufffd\\ufffd\""},
                                         Escaped{"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""}),
                         NamedBy<&Escaped::json>());

}  // namespace
}  // namespace batch
