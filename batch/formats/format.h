#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "batch/formats/asked.h"
#include "batch/formats/calendar_date.h"
#include "batch/formats/variant_answer.h"
#include "batch/formats/writing.h"
#include "core/week.h"

struct CalcState;

// A format of the output as one value: its name and lines of --help, what it
// needs of the planner and which options it goes with, and the writer it makes
// for a run. The formats stand in one table (format_table.h), from which the
// options choose one; the run knows none of them by name.
namespace batch {

// One variant as a writer names its figures: a state loaded with the day
// names (the planner's), the variant and the names of its patterns. A side
// outlives the writers made with it.
struct FormatSide {
  const CalcState& days;
  const Variant& variant;
  const PatternNames& names;
};

// What a writer is made for: what the run asks, the run's variant (the 4-day
// one when comparing), the 5-day one when comparing (null otherwise), and how
// the answers are written (the options a format takes: --start, --title,
// the operators' names, the calendars' folder and the like).
struct WriterSetup {
  const Asked& asked;
  const FormatSide& side;
  const FormatSide* five;
  const Writing& writing;
};

// The text of a run in one format, week by week. Each thread that works weeks
// has a writer of its own, which holds what the format makes once per run.
class FormatWriter {
 public:
  virtual ~FormatWriter() = default;

  // What the output starts with and what it ends with; nothing unless the
  // format has them.
  virtual void appendHeader(std::string& out) const;
  virtual void appendFooter(std::string& out) const;

  // One week of the run's variant: its days as read, and the answer.
  virtual void appendWeek(std::string& out, const WeekSource& source, const Week& days,
                          const VariantAnswer& answer) = 0;

  // One week of both variants, of which one may refuse it (an answer
  // without a state); only a format that goes with --compare is asked.
  virtual void appendCompareWeek(std::string& out, const WeekSource& source, const Week& days,
                                 const VariantAnswer& four, const VariantAnswer& five);

  // What the week written last has to say on standard error, where the
  // run says it after the week's source ("12 names for 10 positions");
  // nothing by default.
  virtual std::string_view weekNote() const;
};

// The options that a format goes with: the planner's, which most take, and
// those of writing, which only the formats that use them take.
struct FormatTakes {
  bool compare = true;
  bool explain = true;
  bool rotation = true;
  bool start = false;          // --start (needsStart: it needs it too)
  bool title = false;          // --title
  bool operators = false;      // --operators (with --rotation)
  bool calendarFiles = false;  // --output-dir and --position
  bool weeks = false;          // --weeks
};

// A format's makeWriter for a writer made from the setup, or from nothing.
template <class Writer>
std::unique_ptr<FormatWriter> makeWriterOf(const WriterSetup& setup) {
  if constexpr (std::is_constructible_v<Writer, const WriterSetup&>) {
    return std::make_unique<Writer>(setup);
  } else {
    return std::make_unique<Writer>();
  }
}

struct Format {
  std::string_view name;       // as --format names it
  std::string_view help;       // its lines in --help
  bool needsLines = false;     // the planner works out the roster lines of every week
  bool needsRotation = false;  // it writes only the rotation (--rotation)
  bool needsStart = false;     // it needs the calendars' first day (--start), and takes it
  FormatTakes takes{};
  // The name the refusal of an option gives it, when not its own: one name
  // for a family of formats ("lines" for both formats of the roster lines).
  std::string_view familyName{};
  std::unique_ptr<FormatWriter> (*makeWriter)(const WriterSetup& setup) = nullptr;

  std::string_view refusedAs() const { return familyName.empty() ? name : familyName; }
};

}  // namespace batch
