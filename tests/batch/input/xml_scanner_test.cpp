// The scanner of plain XML against expat on the same bytes: the documents
// of the subset it reads to their end, handing on what expat does, at once
// and in pieces down to a byte; and every document outside it, which it
// leaves to expat, having handed on only what expat hands on first.
#include "batch/input/xml_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fuzz/xml_check.h"

namespace batch {
namespace {

// True when the scanner reads the document to its end.
bool readToTheEnd(std::string_view xml, bool namespaces) {
  // The handler drops every event, so the answer rests on the return of feed alone and not on what
  // was handed on.
  class Nothing : public XmlHandler {
    void start(XmlName, XmlAttributes) override {}
    void end(XmlName) override {}
    void text(std::string_view) override {}
  } nothing;
  XmlScanner scanner(nothing, namespaces);
  // The document goes in as one piece marked as the last, so input that stops early, such as
  // "<a><b></b>" with its root still open, gives false instead of waiting for more.
  return scanner.feed(xml, true);
}

struct Document {
  // Shown by PrintTo when a case fails; the test's own name carries only the index.
  const char* what;
  // A std::string because a document may hold zero bytes: the UTF-16 case passes its length of 8,
  // where a plain literal would end after "<".
  std::string xml;
  bool read;  // by the scanner to its end (with namespaces and without)
};

// GoogleTest finds this by the argument's namespace, so it has to stay beside Document; without it
// a failure would not print the case's description.
void PrintTo(const Document& d, std::ostream* os) {
  *os << d.what;
}

// The instantiation below puts "Subset/" before this suite's name, so the plain TEST of the same
// name at the end forms a suite of its own and needs no parameter.
class ScannedDocuments : public testing::TestWithParam<Document> {};

TEST_P(ScannedDocuments, AgreeWithExpat) {
  const Document& d = GetParam();
  for (const bool namespaces : {true, false}) {
    // Small pieces cut through tags, references and characters. In "<a b=\"\xC3\xA9\">" ten bytes
    // come before the euro sign, so pieces of 2 give E2 82 and then AC with the first byte of the
    // next character.
    for (const std::size_t piece : {0, 1, 2, 3, 7, 64}) {
      EXPECT_EQ(fuzz::xmlScannerDifference(d.xml, namespaces, piece), "")
          << (namespaces ? "with" : "without") << " namespaces, pieces of " << piece;
    }
  }
}

// The comparison with expat also accepts a scanner that gives up, as the well-formed document with
// a comment shows. This test pins which documents it has to read itself, so a subset that shrinks
// is noticed.
TEST_P(ScannedDocuments, AreReadByTheScannerOrLeftToExpat) {
  const Document& d = GetParam();
  EXPECT_EQ(readToTheEnd(d.xml, true), d.read);
}

// Only the root's start tag: whoever appends to it has to close the worksheet as well.
const std::string kSheet =
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";

// False means left to expat, not broken: a comment, CDATA and a processing instruction are good
// XML, while two roots or a mismatched end tag are not. Names come from the index, so a case put
// in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Subset, ScannedDocuments,
    testing::Values(
        Document{"a sheet as a spreadsheet writes it",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n" + kSheet +
                     "<sheetData><row r=\"1\" spans=\"1:3\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
                     "<c r='B1' s=\"2\"><v>6.5</v></c></row></sheetData></worksheet>",
                 true},
        Document{"a byte order mark, a declaration in single quotes, blanks around the root",
                 "\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8'?>\n\t<a >x</a >\n", true},
        Document{
            "the five entities and character references, in text and in values",
            "<a v=\"&lt;&gt;&amp;&quot;&apos;&#65;&#x42;&#x4a;\">&lt;b&gt; &amp; &#233;&#x1F600;"
            "&#x9;&#10;&#13;</a>",
            true},
        Document{"tabs and line feeds in values made spaces, references kept",
                 "<a v=\"1\t2\n3&#9;4&#10;5\" w='\"' x=\"'\"/>", true},
        Document{"UTF-8 of two, three and four bytes",
                 "<a b=\"\xC3\xA9\">\xE2\x82\xAC\xF0\x9F\x98\x80</a>", true},
        Document{
            "prefixes bound and unbound again, the default namespace undeclared",
            "<p:a xmlns:p=\"urn:p\" xmlns=\"urn:d\"><b xmlns=\"\" p:x=\"1\" xml:space=\"preserve\">"
            "<p:c xmlns:p=\"urn:q\"/></b><d/></p:a>",
            true},
        Document{"empty elements, nesting, text and ']' and '>' in it", "<a><b/><c>]]x]>y</c></a>",
                 true},
        Document{"a document type", "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", false},
        Document{"a comment", "<a><!-- no --></a>", false},
        Document{"CDATA", "<a><![CDATA[x]]></a>", false},
        Document{"a processing instruction", "<a><?pi x?></a>", false},
        Document{"a declaration not at the start", " <?xml version=\"1.0\"?><a/>", false},
        Document{"a declaration of another encoding",
                 "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9</a>", false},
        Document{"a carriage return in text and in a value", "<a v=\"1\r\n2\">x\r\ny</a>", false},
        Document{"an undefined entity", "<a>&nbsp;</a>", false},
        Document{"a reference to a character XML does not allow", "<a>&#xD800;</a>", false},
        Document{"a reference in capitals", "<a>&#X41;</a>", false},
        Document{"broken UTF-8", "<a>\xC3\x28</a>", false},
        Document{"a surrogate in UTF-8", "<a>\xED\xA0\x80</a>", false},
        Document{"a control character", "<a>\x01</a>", false},
        Document{"an unbound prefix", "<p:a/>", false},
        Document{"a prefix made undeclared", "<a xmlns:p=\"urn:p\"><b xmlns:p=\"\"/></a>", false},
        Document{"the reserved prefixes", "<a xmlns:xml=\"urn:x\"/>", false},
        Document{"an attribute twice", "<a x=\"1\" x=\"2\"/>", false},
        Document{"an attribute twice in its namespace",
                 "<a xmlns:p=\"urn:p\" xmlns:q=\"urn:p\" p:x=\"1\" q:x=\"2\"/>", false},
        Document{"a mismatched end tag", "<a><b></a></b>", false},
        Document{"no blank between attributes", "<a x=\"1\"y=\"2\"/>", false},
        Document{"']]>' in text", "<a>x]]>y</a>", false},
        Document{"text outside the root", "<a/>x", false}, Document{"two roots", "<a/><b/>", false},
        Document{"no root", "  ", false}, Document{"an unclosed element", "<a><b></b>", false},
        Document{"an unclosed tag", "<a><b x=\"1", false},
        Document{"a name that is not ASCII", "<\xC3\xA9/>", false},
        Document{"a name of two colons", "<a:b:c xmlns:a=\"urn:a\"/>", false},
        Document{"UTF-16", std::string("<\0a\0/\0>\0", 8), false},
        Document{"an element in the separator's namespace", "<a xmlns=\"urn:a|b\"/>", false}),
    [](const testing::TestParamInfo<Document>& c) { return "document" + std::to_string(c.index); });

// A document that leaves the subset late: the scanner hands on the rows
// before, expat reads it all.
TEST(ScannedDocuments, LeavingTheSubsetLateHandsOnWhatExpatDoes) {
  std::string xml = kSheet + "<sheetData>";
  // The rows come to nearly 18 kB, so with pieces of 4096 bytes four are read whole before the
  // tail begins in the fifth.
  for (int r = 1; r <= 500; ++r) {
    xml += "<row r=\"" + std::to_string(r) + "\"><c><v>" + std::to_string(r) + "</v></c></row>";
  }
  // The tails leave the subset at different depths: between rows, after the root has closed, and
  // inside a cell whose row has already begun.
  for (const std::string& tail :
       {std::string("<!-- a note --></sheetData></worksheet>"),
        std::string("</sheetData></worksheet>x"), std::string("<row><c><v>&nbsp;</v></c></row>")}) {
    for (const std::size_t piece : {0, 1000, 4096}) {
      EXPECT_EQ(fuzz::xmlScannerDifference(xml + tail, true, piece), "") << tail << " " << piece;
    }
    // Makes sure that each tail does leave the subset; otherwise the comparisons above would pass
    // without testing a late departure.
    EXPECT_FALSE(readToTheEnd(xml + tail, true));
  }
}

}  // namespace
}  // namespace batch
