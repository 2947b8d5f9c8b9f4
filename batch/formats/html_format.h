#pragma once

#include <array>
#include <string>
#include <vector>

#include "batch/formats/variant_answer.h"
#include "core/calc_state.h"
#include "core/week.h"

namespace batch {

// The roster board: one self-contained HTML page for a run (inline style and
// drawings, no script, nothing fetched), a section per week: its label and
// source, the need against the runs by day as a bar chart, the figures, the
// patterns, the roster lines as a grid of lines by Mo..Su (days off shaded
// and lettered, weekend-off lines marked), with the rotation its cycle (the
// first line again at the end, the work stretches across a week's end
// marked), with the explanation its sentences, and with --compare both
// variants side by side. Every label and source is escaped (html_text.h).
// The numbers carry data-field attributes named as the json record's fields.

// One variant's pieces of the board, made once per run: the day names and
// pattern texts, and each pattern's seven day cells of the grid.
class HtmlSide {
 public:
  HtmlSide(const CalcState& days, const PatternNames& names, const Variant& variant);

  const CalcState& days() const { return days_; }
  const PatternNames& names() const { return names_; }
  const Variant& variant() const { return variant_; }
  // The place of a pattern code in names().codes.
  std::size_t indexOf(int code) const { return static_cast<std::size_t>(index_[code]); }
  // The grid cells of a pattern: the seven days, its days off, whether its
  // weekend is off.
  const std::string& cells(std::size_t index) const { return cells_[index]; }

 private:
  const CalcState& days_;
  const PatternNames& names_;
  const Variant& variant_;
  std::array<short, kMaxPatternCode + 1> index_{};
  std::vector<std::string> cells_;
};

// The page of a run: its head, the weeks written one by one, then the end.
// Each week's id is given, unique on the page and the same however the run
// is shared among threads ("w1-3": the first input's third line).

// The head of the page: title, style sheet, heading and legend; `kind`
// names the weeks ("4-day weeks", "4-day and 5-day weeks").
void appendBoardHead(std::string& out, std::string_view kind);
void appendBoardWeek(std::string& out, std::string_view id, const WeekSource& source,
                     const HtmlSide& side, const VariantAnswer& answer);
void appendBoardCompareWeek(std::string& out, std::string_view id, const WeekSource& source,
                            const Week& days, const HtmlSide& fourSide, const VariantAnswer& four,
                            const HtmlSide& fiveSide, const VariantAnswer& five);
void appendBoardEnd(std::string& out);

}  // namespace batch
