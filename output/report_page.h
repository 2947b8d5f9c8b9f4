#pragma once

#include <string>
#include <string_view>

#include "core/count.h"
#include "output/report_text.h"

// A printed page written in place at the end of a string, each line ended by
// a line feed: a text line is the tab, its pieces and the line end; a blank
// line is the line end alone. Nothing is joined on the way, so a string whose
// room is kept from page to page takes a page without allocating.
class ReportPage {
 public:
  explicit ReportPage(std::string& out) : out_(out) {}

  // A text line piece by piece: start(), then add() and addCount(), then end().
  ReportPage& start() {
    out_ += report_text::kTab;
    return *this;
  }
  ReportPage& add(std::string_view piece) {
    out_ += piece;
    return *this;
  }
  ReportPage& add(char c) {
    out_ += c;
    return *this;
  }
  // The count in the count form (see countForm): " 42 ".
  ReportPage& addCount(Count value);
  void end() { out_ += '\n'; }
  // The string the line is written to, for pieces written by functions that
  // append to a string (appendPatternText, appendReportTitle).
  std::string& out() { return out_; }

  // A whole text line; an empty text is a blank line.
  void text(std::string_view line) {
    if (!line.empty()) start().add(line);
    end();
  }
  void blank(int count = 1) { out_.append(static_cast<std::size_t>(count), '\n'); }
  void rule() { text(report_text::kRule); }
  // Blank, rule, blank, the heading, blank: the start of each section.
  void section(std::string_view heading) {
    blank();
    rule();
    blank();
    text(heading);
    blank();
  }
  // The last line of a page.
  void formFeed() { out_ += "\f\n"; }

 private:
  std::string& out_;
};
