/*
 * Writes a week's rotation as a dated roster in csv rows, one per day and position. The
 * constructor settles the first Monday; appendWeek then prepares what stays the same through the
 * whole roster, the text after the date and each line's days off, and walks weeks, days and
 * positions, looking up only the duty. These buffers are members refilled for every week, so one
 * writer cannot serve two threads at once.
 */
#include "batch/formats/dates_format.h"

#include <array>
#include <span>
#include <vector>

#include "batch/text/number_text.h"
#include "batch/text/quoted_text.h"
#include "core/fault.h"
#include "planning/assignment/roster_lines.h"

namespace batch {

namespace {

class DatesWriter final : public FormatWriter {
 public:
  explicit DatesWriter(const WriterSetup& setup)
      : monday_(mondayOf(setup.writing)),
        operators_(setup.writing.operators),
        weeks_(static_cast<std::size_t>(setup.writing.weeks)) {}

  void appendHeader(std::string& out) const override {
    out += "date,label,position,operator,duty\n";
  }

  void appendWeek(std::string& out, const WeekSource& source, const Week&,
                  const VariantAnswer& a) override {
    // Followed without a check: needsRotation in kDatesFormat below is what asks for it.
    const planning::Rotation& r = *a.answer.rotation;
    const std::size_t n = r.codes.size();
    // Refused before anything is appended, so out keeps no half-written roster of this week.
    if (n > kLongestDatedCycle) {
      throw BadWeek("a rotation of " + std::to_string(n) +
                    " lines is too long for a dated roster (at most " +
                    std::to_string(kLongestDatedCycle) +
                    ", ten years of weeks): give each depot's week on its own line");
    }
    const std::span<const std::string> names = operators_.of(source.label);
    note_ = extraNamesNote(names, n);
    // What follows the date in each position's rows: ",label,P,operator,".
    leads_.resize(n);
    for (std::size_t p = 0; p < n; ++p) {
      std::string& lead = leads_[p];
      lead.assign(1, ',');
      appendCsvField(lead, source.label);
      lead += ',';
      appendNumber(lead, static_cast<Count>(p + 1));
      lead += ',';
      appendCsvField(lead, operatorOf(operators_, names, p));
      lead += ',';
    }
    offs_.resize(n);
    for (std::size_t l = 0; l < n; ++l) offs_[l] = planning::rosterLineOf(r.codes[l]).off;
    // After n weeks each position has worked each line once. A cycle of 3 lines without --weeks
    // gives 3 weeks, 21 days and 63 rows.
    const std::size_t weeks = weeks_ > 0 ? weeks_ : n;
    std::string date;
    for (std::size_t w = 0; w < weeks && n > 0; ++w) {
      for (std::size_t d = 0; d < 7; ++d) {
        date.clear();
        // Week 2 and day 3, both counted from 0, are 17 days after the first Monday: a Thursday.
        appendIsoDate(date, monday_ + std::chrono::days{static_cast<long>(7 * w + d)});
        for (std::size_t p = 0; p < n; ++p) {
          out += date;
          out += leads_[p];
          out += offs_[lineWorked(p, w, n)][d] ? "off\n" : "work\n";
        }
      }
    }
  }

  std::string_view weekNote() const override { return note_; }

 private:
  static CalendarDay mondayOf(const Writing& writing) {
    if (!writing.start) throw InternalError("the dated roster without its first day");
    return mondayOnOrAfter(*writing.start);
  }

  const CalendarDay monday_;
  // Refers into the setup's Writing, which must outlive the writer.
  const OperatorNames& operators_;
  const std::size_t weeks_;  // 0: one turn of the cycle
  std::vector<std::string> leads_;
  std::vector<std::array<bool, 7>> offs_;
  std::string note_;
};

}  // namespace

const Format kDatesFormat{
    .name = "dates",
    .help =
        "  --format dates     with --rotation and --start: the dated roster, a row\n"
        "                     per day and position: date,label,position,operator,duty\n",
    .needsRotation = true,
    .needsStart = true,
    .takes = {.start = true, .operators = true, .weeks = true},
    .makeWriter = makeWriterOf<DatesWriter>,
};

}  // namespace batch
