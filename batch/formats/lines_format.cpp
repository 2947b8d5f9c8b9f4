#include "batch/formats/lines_format.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "batch/text/number_text.h"
#include "batch/text/quoted_text.h"
#include "core/calc_state.h"
#include "planning/assignment/roster_lines.h"

namespace batch {

namespace {

void appendLinesHeader(std::string& out, const CalcState& state) {
  out += "source,label,line";
  for (int d = 1; d <= 7; ++d) out += "," + state.DayName[d];
  out += '\n';
}

void appendLinesRows(std::string& out, const WeekSource& source,
                     std::span<const planning::RosterLine> lines) {
  std::string lead;  // the source and label of every row
  appendCsvField(lead, source.source);
  lead += ',';
  appendCsvField(lead, source.label);
  lead += ',';
  const std::size_t leadSize = lead.size();
  // Each row is written in place: the lead, the line number, then the day
  // columns, which are the same for every line of a pattern. The pieces are
  // copied in whole blocks of a fixed size, which may reach past the row into
  // room that the next row (or the final size) takes back.
  constexpr std::size_t kBlock = 32;      // the day columns: ",OFF" seven times and the line end
  constexpr std::size_t kNumberMax = 11;  // a sign and ten digits
  const std::size_t leadBlock = (leadSize + kBlock - 1) / kBlock * kBlock;
  lead.resize(leadBlock);
  const std::size_t used = out.size();
  out.resize(used + lines.size() * (leadSize + kNumberMax + kBlock) + leadBlock + kBlock);
  char* at = out.data() + used;
  Count number = 0;
  for (std::size_t first = 0; first < lines.size();) {
    // The lines of one pattern together: one text of the day columns for all.
    const planning::RosterLine& line = lines[first];
    std::size_t end = first + 1;
    while (end < lines.size() && lines[end].pattern == line.pattern) ++end;
    char days[kBlock] = {};
    std::size_t daysSize = 0;
    for (const bool off : line.off) {
      std::memcpy(days + daysSize, off ? ",OFF" : ",ON\0", 4);
      daysSize += off ? 4 : 3;
    }
    days[daysSize++] = '\n';
    for (; first < end; ++first) {
      if (leadBlock == kBlock) {
        std::memcpy(at, lead.data(), kBlock);
      } else {
        std::memcpy(at, lead.data(), leadSize);
      }
      at = std::to_chars(at + leadSize, at + leadSize + kNumberMax, ++number).ptr;
      std::memcpy(at, days, kBlock);
      at += daysSize;
    }
  }
  out.resize(static_cast<std::size_t>(at - out.data()));
}

class LinesWriter final : public FormatWriter {
 public:
  explicit LinesWriter(const WriterSetup& setup) : days_(setup.side.days) {}

  void appendHeader(std::string& out) const override { appendLinesHeader(out, days_); }
  void appendWeek(std::string& out, const WeekSource& source, const Week&,
                  const VariantAnswer& a) override {
    appendLinesRows(out, source, *a.answer.lines);
  }

 private:
  const CalcState& days_;
};

}  // namespace

const Format kLinesFormat{
    .name = "lines",
    .help =
        "  --format lines     the roster lines: a header, then one row per full-week\n"
        "                     run with source, label, line and OFF or ON for Mo..Su\n",
    .needsLines = true,
    .takes = {.compare = false, .explain = false, .rotation = false},
    .makeWriter = makeWriterOf<LinesWriter>,
};

}  // namespace batch
