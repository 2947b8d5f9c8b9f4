/*
 * Writes the roster board, one HTML page for a run. HtmlWriter builds an HtmlSide per variant
 * once, with the grid cells of each pattern ready made, and keeps the title, first Monday and
 * names as a BoardSetting. The header opens the page and its main element, each week appends one
 * closed section, and the footer closes what the header opened, so the three must come in that
 * order. A week is handed to the section functions as a BoardWeek, once for a single variant and
 * once per accepted side when comparing.
 */
#include "batch/formats/html_format.h"

#include "batch/formats/html_sections.h"
#include "batch/formats/html_style.h"
#include "batch/formats/html_text.h"
#include "batch/text/number_text.h"
#include "core/pattern_codes.h"
#include "core/version.h"
#include "planning/assignment/roster_lines.h"

namespace batch {

namespace {

// The legend of the page, and of each week's sheet on paper.
constexpr std::string_view kLegend =
    "<p class=\"legend\">In the grids: <span class=\"cell off\">O</span> a day off (shaded), "
    "<span class=\"cell\">W</span> a work day, <span class=\"cell cross\">W</span> work that runs "
    "on across the week&#39;s end (underlined); a double bar before the line: its Saturday and "
    "Sunday are off. In the charts: solid the runs worked by full-week runs, hatched the "
    "extras.</p>\n";

// What the board is told beyond the answers: the title, the first Monday
// and the operators' names.
struct BoardSetting {
  // A view, not a copy: the title's text must outlive the writer holding this setting.
  std::string_view title;
  std::optional<CalendarDay> monday;
  const OperatorNames* operators;  // null without names
};

// The heading of a week: on paper the title over it and the legend under
// it, so that each sheet stands alone; the label, the source, the kind of
// week and with --start its first Monday.
void appendWeekOpening(std::string& out, std::string_view id, const WeekSource& source,
                       std::string_view kind, const BoardSetting& setting, bool rotation) {
  // The id goes in unescaped, so it must be plain; idOf builds it from a w, two numbers and a
  // hyphen. The heading below repeats it with "-title", which aria-labelledby points to.
  out += "<section class=\"week\" id=\"";
  out += id;
  out += "\" aria-labelledby=\"";
  out += id;
  out += "-title\" data-source=\"";
  appendHtmlText(out, source.source);
  out += "\">\n";
  if (!setting.title.empty()) {
    out += "<p class=\"sheet\">";
    appendHtmlText(out, setting.title);
    out += "</p>\n";
  }
  out += "<h2 id=\"";
  out += id;
  out += "-title\"><span class=\"label\" data-field=\"label\">";
  appendHtmlText(out, source.label);
  out += "</span> <span class=\"source\">(<span data-field=\"source\">";
  appendHtmlText(out, source.source);
  out += "</span>, ";
  out += kind;
  if (setting.monday) {
    out += rotation ? ", the cycle from the week of Monday " : ", the week of Monday ";
    out += "<span data-field=\"start\">";
    appendIsoDate(out, *setting.monday);
    out += "</span>";
  }
  out += ")</span></h2>\n";
  out += kLegend;
}

// The columns of one variant's board: the figures and the days together
// (in print, columns of their own beside or above the grid), and the lines.
void appendBoard(std::string& out, const BoardWeek& week) {
  out += "<div class=\"board\">\n<div class=\"figures-area\">\n<div class=\"facts\">\n";
  for (const BoardSection section : figureSections()) section(out, week);
  out += "</div>\n<div class=\"by-day\">\n";
  for (const BoardSection section : daySections()) section(out, week);
  out += "</div>\n</div>\n<div class=\"lines\">\n";
  for (const BoardSection section : lineSections()) section(out, week);
  out += "</div>\n</div>\n";
}

// The week as the sections take it.
BoardWeek boardWeekOf(const VariantAnswer& answer, const HtmlSide& side, std::string_view id,
                      const BoardSetting& setting, const WeekSource& source) {
  BoardWeek week{answer, side, id};
  week.monday = setting.monday;
  week.operators = setting.operators;
  // The names are looked up by the week's label, so two weeks of one run can have different
  // operators.
  if (setting.operators != nullptr) week.names = setting.operators->of(source.label);
  return week;
}

std::string_view kindOf(const Variant& variant) {
  return variant.engine.workDaysPerRun == 4 ? "4-day weeks" : "5-day weeks";
}

}  // namespace

HtmlSide::HtmlSide(const CalcState& days, const PatternNames& names, const Variant& variant)
    : days_(days), names_(names), variant_(variant) {
  // Codes without a pattern in this variant keep -1. indexOf casts the entry without a check, so
  // it may be asked only about codes listed in names.codes.
  index_.fill(-1);
  for (std::size_t i = 0; i < names.codes.size(); ++i) {
    const int code = names.codes[i];
    index_[static_cast<std::size_t>(code)] = static_cast<short>(i);
    std::string cells;
    for (bool off : planning::rosterLineOf(code).off) {
      cells += off ? "<td class=\"day off\">O</td>" : "<td class=\"day\">W</td>";
    }
    cells += "<td class=\"text more\">";
    appendHtmlText(cells, names.texts[i]);
    cells += "</td><td class=\"text more\">";
    if (pattern_codes::weekendOff(code)) cells += "yes";
    cells += "</td>";
    // Pushed in the order of names.codes, so cells(indexOf(code)) gives the cells of that code.
    cells_.push_back(std::move(cells));
  }
}

namespace {

void appendBoardHead(std::string& out, std::string_view kind, std::string_view title) {
  // The policy refuses everything except inline styles: a script, an outside style sheet or a
  // picture file added to the page would not load unless it is widened here.
  out +=
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src "
      "'unsafe-inline'\">\n<meta name=\"viewport\" content=\"width=device-width, "
      "initial-scale=1\">\n<meta name=\"generator\" content=\"rotaplan ";
  out += kVersion;
  out += "\">\n<title>";
  // With the title "North" and 4-day weeks the page is called "North: roster board, 4-day weeks",
  // without one "Roster board: 4-day weeks". The h1 below follows the same rule.
  if (!title.empty()) {
    appendHtmlText(out, title);
    out += ": roster board, ";
  } else {
    out += "Roster board: ";
  }
  out += kind;
  out += "</title>\n<style>";
  out += htmlStyleSheet();
  out += "</style>\n</head>\n<body>\n<main>\n<h1>";
  if (!title.empty()) {
    out += "<span data-field=\"title\">";
    appendHtmlText(out, title);
    out += "</span>: roster board, ";
  } else {
    out += "Roster board: ";
  }
  out += kind;
  out += "</h1>\n";
  out += kLegend;
  out += htmlSharedDrawings();
  out += '\n';
}

void appendBoardWeek(std::string& out, std::string_view id, const WeekSource& source,
                     const HtmlSide& side, const VariantAnswer& answer,
                     const BoardSetting& setting) {
  // A rotation in the answer changes the heading: the Monday is then where the cycle starts, not
  // the date of a single week.
  appendWeekOpening(out, id, source, kindOf(side.variant()), setting,
                    answer.answer.rotation != nullptr);
  appendBoard(out, boardWeekOf(answer, side, id, setting, source));
  out += "</section>\n";
}

void appendBoardCompareWeek(std::string& out, std::string_view id, const WeekSource& source,
                            const Week& days, const HtmlSide& fourSide, const VariantAnswer& four,
                            const HtmlSide& fiveSide, const VariantAnswer& five,
                            const BoardSetting& setting) {
  appendWeekOpening(out, id, source, "4-day and 5-day weeks", setting, false);
  out += "<p class=\"summary\">Runs needed:";
  for (std::size_t d = 0; d < days.size(); ++d) {
    out += ' ';
    // DayName is read from 1, while days counts from 0. data-day also starts at 1, so Monday is 1
    // and Sunday 7.
    appendHtmlText(out, fourSide.days().DayName[static_cast<int>(d) + 1]);
    out += "&nbsp;<span data-field=\"days\" data-day=\"";
    out += static_cast<char>('1' + d);
    out += "\">";
    appendNumber(out, days[d]);
    out += "</span>";
  }
  out += "</p>\n<div class=\"sides\">\n";
  const struct {
    const HtmlSide& side;
    const VariantAnswer& answer;
    std::string_view key;
  } sides[] = {{fourSide, four, "four"}, {fiveSide, five, "five"}};
  for (const auto& s : sides) {
    // Each side's id gets its own ending, "w1-3-four" and "w1-3-five", so that ids made from it do
    // not clash between the two boards on the page.
    std::string sideId(id);
    sideId += '-';
    sideId += s.key;
    out += "<div class=\"side\" data-side=\"";
    out += s.key;
    out += "\">\n<h3>";
    out += kindOf(s.side.variant());
    out += "</h3>\n";
    // No state means that the variant refused the week. Only the reason is then written, and the
    // other side is still handled on its own.
    if (s.answer.answer.state == nullptr) {
      out += "<p class=\"refused\">Refused: <span data-field=\"error\">";
      appendHtmlText(out, s.answer.answer.refused);
      out += "</span>.</p>\n";
    } else {
      appendBoard(out, boardWeekOf(s.answer, s.side, sideId, setting, source));
    }
    out += "</div>\n";
  }
  out += "</div>\n</section>\n";
}

void appendBoardEnd(std::string& out) {
  out += "</main>\n</body>\n</html>\n";
}

class HtmlWriter final : public FormatWriter {
 public:
  // The operators are kept as a pointer into the setup's Writing, which must therefore outlive the
  // writer; null stands for a run without names. A start that is not a Monday moves forward to the
  // next one.
  explicit HtmlWriter(const WriterSetup& setup)
      : side_(setup.side.days, setup.side.names, setup.side.variant),
        setting_{setup.writing.title,
                 setup.writing.start ? std::optional(mondayOnOrAfter(*setup.writing.start))
                                     : std::nullopt,
                 setup.writing.operators.given ? &setup.writing.operators : nullptr} {
    if (setup.five != nullptr)
      five_.emplace(setup.five->days, setup.five->names, setup.five->variant);
  }

  void appendHeader(std::string& out) const override {
    appendBoardHead(out, five_ ? "4-day and 5-day weeks" : kindOf(side_.variant()), setting_.title);
  }
  void appendFooter(std::string& out) const override { appendBoardEnd(out); }
  void appendWeek(std::string& out, const WeekSource& source, const Week&,
                  const VariantAnswer& a) override {
    appendBoardWeek(out, idOf(source), source, side_, a, setting_);
    // Cleared first, since a week without a rotation sets no note and would otherwise repeat the
    // one before it.
    note_.clear();
    if (setting_.operators != nullptr && a.answer.rotation != nullptr) {
      note_ = extraNamesNote(setting_.operators->of(source.label), a.answer.rotation->codes.size());
    }
  }
  void appendCompareWeek(std::string& out, const WeekSource& source, const Week& days,
                         const VariantAnswer& four, const VariantAnswer& five) override {
    // five_ is filled only when the setup has a 5-day side, so this may be called only in a
    // comparing run.
    appendBoardCompareWeek(out, idOf(source), source, days, side_, four, *five_, five, setting_);
  }

  std::string_view weekNote() const override { return note_; }

 private:
  // The week's id, unique on the page and the same however the run is
  // shared among threads: "w1-3", the first input's third line.
  std::string_view idOf(const WeekSource& source) {
    // The view points into id_ and holds until the next call, which rewrites it.
    id_.assign(1, 'w');
    appendNumber(id_, source.input);
    id_ += '-';
    appendNumber(id_, static_cast<Count>(source.line));
    return id_;
  }

  const HtmlSide side_;
  std::optional<HtmlSide> five_;
  const BoardSetting setting_;
  std::string id_;
  std::string note_;
};

}  // namespace

// needsLines has the planner work out the roster lines for every week, while the rotation stays
// optional: needsRotation is left false and the page is written either way.
const Format kHtmlFormat{
    .name = "html",
    .help =
        "  --format html      the roster board: one HTML page for the run, a section\n"
        "                     per week (chart, figures, roster lines; with --rotation\n"
        "                     the cycle, with --compare both kinds), printable a\n"
        "                     week a page\n",
    .needsLines = true,
    .takes = {.start = true, .title = true, .operators = true},
    .makeWriter = makeWriterOf<HtmlWriter>,
};

}  // namespace batch
