#pragma once

#include <span>
#include <string>
#include <vector>

struct CalcState;
struct Variant;

// The printed page of a pass as its lines, without line ends, in code page
// 437: every text line starts with a tab of nine blanks, a blank line is "",
// and the last line is the form feed "\f". With at most nine patterns that
// have runs and at most five days with extras the page has 59 lines; longer
// lists push the rest of the page down. Reads the state only, so every call
// for one pass gives the same page. The lines of extraSection, texts without
// their tab ("" for a blank line), stand between the results and the maker's
// notice; the printed report has none.
std::vector<std::string> reportLines(const CalcState& state, const Variant& variant,
                                     std::span<const std::string> extraSection = {});
