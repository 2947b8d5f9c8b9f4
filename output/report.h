#pragma once

#include <string>
#include <vector>

class ReportPage;
struct CalcState;
struct Variant;

// The printed page of a pass, in code page 437: every text line starts with
// a tab of nine blanks, a blank line is empty, and the last line is the form
// feed "\f". With at most nine patterns that have runs and at most five days
// with extras the page has 59 lines; longer lists push the rest of the page
// down. Reads the state only, so every call for one pass gives the same page.
//
// The page is written in two parts so that a caller can put lines of its own
// between the results and the maker's notice (the batch report does; the
// printed report has none): the results, up to the rule after the extras and
// the blank line below it, then the end, the maker's notice and the form feed.
void writeReportResults(ReportPage& page, const CalcState& state, const Variant& variant);
void writeReportEnd(ReportPage& page);

// The whole page with nothing between the two parts.
void writeReport(ReportPage& page, const CalcState& state, const Variant& variant);

// The whole page as its lines, without their line ends.
std::vector<std::string> reportLines(const CalcState& state, const Variant& variant);
