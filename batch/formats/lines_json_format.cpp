/*
 * Writes a week's roster lines as one JSON object on a single output line. LinesJsonWriter passes
 * the week and the lines of its answer to appendLinesJson, which walks them in groups of
 * neighbours with the same pattern and turns each group into repeated text. Grouping saves work
 * but does not shape the result: equal patterns that stand apart simply form two groups, and the
 * order of the lines is kept.
 */
#include "batch/formats/lines_json_format.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "batch/formats/json_fields.h"
#include "batch/text/quoted_text.h"
#include "planning/assignment/roster_lines.h"

namespace batch {

namespace {

void appendLinesJson(std::string& out, const WeekSource& source, const Week& days,
                     std::span<const planning::RosterLine> lines) {
  out += "{\"source\":";
  appendJsonString(out, source.source);
  out += ",\"label\":";
  appendJsonString(out, source.label);
  appendJsonKey(out, "days");
  appendJsonWeek(out, days);
  out += ",\"lines\":[";
  // Each line is the same ten characters, "OOWWWWO" in quotes and a comma,
  // for every line of a pattern: a piece of many of them is made once per
  // pattern and appended as often as it takes.
  constexpr std::size_t kLine = 10, kPieceLines = 64;
  char piece[kLine * kPieceLines];
  for (std::size_t first = 0; first < lines.size();) {
    const planning::RosterLine& line = lines[first];
    std::size_t end = first + 1;
    while (end < lines.size() && lines[end].pattern == line.pattern) ++end;
    char text[kLine] = {'"', 0, 0, 0, 0, 0, 0, 0, '"', ','};
    for (std::size_t d = 0; d < 7; ++d) text[d + 1] = line.off[d] ? 'O' : 'W';
    // A group of 150 lines fills all 64 slots and is appended as 64, 64 and 22 lines; a group of 3
    // fills 3 slots and is appended once.
    const std::size_t pieceLines = std::min(end - first, kPieceLines);
    for (std::size_t k = 0; k < pieceLines; ++k) std::memcpy(piece + k * kLine, text, kLine);
    for (std::size_t left = end - first; left > 0;) {
      const std::size_t n = std::min(left, pieceLines);
      out.append(piece, n * kLine);
      left -= n;
    }
    first = end;
  }
  // Every line's text ends in a comma, so one has to go; an empty week has none, and popping there
  // would eat the opening bracket.
  if (!lines.empty()) out.pop_back();  // the last comma
  out += "]}\n";
}

class LinesJsonWriter final : public FormatWriter {
 public:
  void appendWeek(std::string& out, const WeekSource& source, const Week& days,
                  const VariantAnswer& a) override {
    // The pointer is read without a check, so this writer depends on needsLines being set in the
    // format below.
    appendLinesJson(out, source, days, *a.answer.lines);
  }
};

}  // namespace

const Format kLinesJsonFormat{
    .name = "lines-json",
    .help =
        "  --format lines-json  the roster lines, one JSON object per week whose\n"
        "                     lines are strings of a letter per day Mo..Su, O for a\n"
        "                     day off and W for a work day (\"OOWWWWO\")\n",
    .needsLines = true,
    .takes = {.compare = false, .explain = false, .rotation = false},
    .familyName = "lines",
    .makeWriter = makeWriterOf<LinesJsonWriter>,
};

}  // namespace batch
