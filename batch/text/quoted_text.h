#pragma once

#include <string>
#include <string_view>

// Text from outside (input lines, labels, file names) made safe: shown in a
// message, and as a field of JSON and CSV.
namespace batch {

// Text from outside (input lines, file names) made safe to show in a message:
// at most `shown` characters of it, then "…" when there is more; a control
// byte, DEL or a byte that is not part of valid UTF-8 is written as \xNN, and
// a backslash as \\, so that nothing reaches a terminal raw and the text
// stays unambiguous. Printable UTF-8 is kept as it is.
std::string visibleText(std::string_view text, std::size_t shown = 40);

// The same inside double quotes.
std::string quotedText(std::string_view text, std::size_t shown = 40);

// Texts of the input (labels, sources) and messages as fields of the
// machine-readable formats.

// A JSON string: quotes and backslashes escaped, control characters as
// \u00XX, and every byte that is not part of valid UTF-8 as \ufffd, the
// replacement character, so that the line is always valid JSON.
void appendJsonString(std::string& out, std::string_view text);

// A CSV field as RFC 4180 writes it: enclosed in double quotes, with each
// double quote doubled, when it holds a comma, a double quote, a carriage
// return or a line feed; as it stands otherwise (blanks included). A field
// that a spreadsheet would take for a formula (isFormulaLike) is written in
// double quotes after an apostrophe, which the spreadsheet shows as text:
// "'=SUM(A1:A2)".
void appendCsvField(std::string& out, std::string_view text);

// True when appendCsvField encloses the text in double quotes.
bool needsCsvQuotes(std::string_view text);

// True for a text that a spreadsheet opening a CSV file evaluates as a
// formula: one that begins with '=', '+', '-', '@', a tab or a carriage
// return; and, so that the apostrophe of the guard reads back unambiguously,
// one that begins with an apostrophe before such a text. The source of a
// line of standard input ("-:12") is none.
bool isFormulaLike(std::string_view text);

// A field of a CSV file as rotaplan wrote it, read back: without the
// apostrophe that appendCsvField puts before a formula-like text; any other
// field as it stands.
std::string_view withoutFormulaGuard(std::string_view field);

}  // namespace batch
