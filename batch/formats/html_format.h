#pragma once

#include <array>
#include <string>
#include <vector>

#include "batch/formats/format.h"
#include "batch/formats/variant_answer.h"
#include "core/calc_state.h"
#include "core/week.h"

// The roster board: one self-contained HTML page for a run (inline style and
// drawings, no script, nothing fetched), a section per week: its label and
// source, the need against the runs by day as a bar chart, the figures, the
// patterns, the roster lines as a grid of lines by Mo..Su (days off shaded
// and lettered, weekend-off lines marked), with the rotation its cycle (the
// first line again at the end, the work stretches across a week's end
// marked), with the explanation its sentences, and with --compare both
// variants side by side. Every label and source is escaped (html_text.h).
// The numbers carry data-field attributes named as the json record's fields.
namespace batch {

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

extern const Format kHtmlFormat;

}  // namespace batch
