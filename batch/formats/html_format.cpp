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

constexpr std::string_view kLegend =
    "<p class=\"legend\">In the grids: <span class=\"cell off\">O</span> a day off (shaded), "
    "<span class=\"cell\">W</span> a work day, <span class=\"cell cross\">W</span> work that runs "
    "on across the week&#39;s end (underlined); a double bar before the line: its Saturday and "
    "Sunday are off. In the charts: solid the runs worked by full-week runs, hatched the "
    "extras.</p>\n";

// The heading of a week: label, source and the kind of week.
void appendWeekOpening(std::string& out, std::string_view id, const WeekSource& source,
                       std::string_view kind) {
  out += "<section class=\"week\" id=\"";
  out += id;
  out += "\" aria-labelledby=\"";
  out += id;
  out += "-title\" data-source=\"";
  appendHtmlText(out, source.source);
  out += "\">\n<h2 id=\"";
  out += id;
  out += "-title\"><span class=\"label\" data-field=\"label\">";
  appendHtmlText(out, source.label);
  out += "</span> <span class=\"source\">(<span data-field=\"source\">";
  appendHtmlText(out, source.source);
  out += "</span>, ";
  out += kind;
  out += ")</span></h2>\n";
}

// The three columns of one variant's board.
void appendBoard(std::string& out, const BoardWeek& week) {
  out += "<div class=\"board\">\n<div class=\"facts\">\n";
  for (const BoardSection section : figureSections()) section(out, week);
  out += "</div>\n<div class=\"by-day\">\n";
  for (const BoardSection section : daySections()) section(out, week);
  out += "</div>\n<div class=\"lines\">\n";
  for (const BoardSection section : lineSections()) section(out, week);
  out += "</div>\n</div>\n";
}

std::string_view kindOf(const Variant& variant) {
  return variant.engine.workDaysPerRun == 4 ? "4-day weeks" : "5-day weeks";
}

}  // namespace

HtmlSide::HtmlSide(const CalcState& days, const PatternNames& names, const Variant& variant)
    : days_(days), names_(names), variant_(variant) {
  index_.fill(-1);
  for (std::size_t i = 0; i < names.codes.size(); ++i) {
    const int code = names.codes[i];
    index_[static_cast<std::size_t>(code)] = static_cast<short>(i);
    std::string cells;
    for (bool off : planning::rosterLineOf(code).off) {
      cells += off ? "<td class=\"day off\">O</td>" : "<td class=\"day\">W</td>";
    }
    cells += "<td class=\"text\">";
    appendHtmlText(cells, names.texts[i]);
    cells += "</td><td class=\"text\">";
    if (pattern_codes::weekendOff(code)) cells += "yes";
    cells += "</td>";
    cells_.push_back(std::move(cells));
  }
}

namespace {

void appendBoardHead(std::string& out, std::string_view kind) {
  out +=
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src "
      "'unsafe-inline'\">\n<meta name=\"viewport\" content=\"width=device-width, "
      "initial-scale=1\">\n<meta name=\"generator\" content=\"rotaplan ";
  out += kVersion;
  out += "\">\n<title>Roster board: ";
  out += kind;
  out += "</title>\n<style>";
  out += htmlStyleSheet();
  out += "</style>\n</head>\n<body>\n<main>\n<h1>Roster board: ";
  out += kind;
  out += "</h1>\n";
  out += kLegend;
  out += htmlSharedDrawings();
  out += '\n';
}

void appendBoardWeek(std::string& out, std::string_view id, const WeekSource& source,
                     const HtmlSide& side, const VariantAnswer& answer) {
  appendWeekOpening(out, id, source, kindOf(side.variant()));
  appendBoard(out, {answer, side, id});
  out += "</section>\n";
}

void appendBoardCompareWeek(std::string& out, std::string_view id, const WeekSource& source,
                            const Week& days, const HtmlSide& fourSide, const VariantAnswer& four,
                            const HtmlSide& fiveSide, const VariantAnswer& five) {
  appendWeekOpening(out, id, source, "4-day and 5-day weeks");
  out += "<p class=\"summary\">Runs needed:";
  for (std::size_t d = 0; d < days.size(); ++d) {
    out += ' ';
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
    std::string sideId(id);
    sideId += '-';
    sideId += s.key;
    out += "<div class=\"side\" data-side=\"";
    out += s.key;
    out += "\">\n<h3>";
    out += kindOf(s.side.variant());
    out += "</h3>\n";
    if (s.answer.answer.state == nullptr) {
      out += "<p class=\"refused\">Refused: <span data-field=\"error\">";
      appendHtmlText(out, s.answer.answer.refused);
      out += "</span>.</p>\n";
    } else {
      appendBoard(out, {s.answer, s.side, sideId});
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
  explicit HtmlWriter(const WriterSetup& setup)
      : side_(setup.side.days, setup.side.names, setup.side.variant) {
    if (setup.five != nullptr)
      five_.emplace(setup.five->days, setup.five->names, setup.five->variant);
  }

  void appendHeader(std::string& out) const override {
    appendBoardHead(out, five_ ? "4-day and 5-day weeks" : kindOf(side_.variant()));
  }
  void appendFooter(std::string& out) const override { appendBoardEnd(out); }
  void appendWeek(std::string& out, const WeekSource& source, const Week&,
                  const VariantAnswer& a) override {
    appendBoardWeek(out, idOf(source), source, side_, a);
  }
  void appendCompareWeek(std::string& out, const WeekSource& source, const Week& days,
                         const VariantAnswer& four, const VariantAnswer& five) override {
    appendBoardCompareWeek(out, idOf(source), source, days, side_, four, *five_, five);
  }

 private:
  // The week's id, unique on the page and the same however the run is
  // shared among threads: "w1-3", the first input's third line.
  std::string_view idOf(const WeekSource& source) {
    id_.assign(1, 'w');
    appendNumber(id_, source.input);
    id_ += '-';
    appendNumber(id_, static_cast<Count>(source.line));
    return id_;
  }

  const HtmlSide side_;
  std::optional<HtmlSide> five_;
  std::string id_;
};

}  // namespace

const Format kHtmlFormat{
    .name = "html",
    .help =
        "  --format html      the roster board: one HTML page for the run, a section\n"
        "                     per week (chart, figures, roster lines; with --rotation\n"
        "                     the cycle, with --compare both kinds), printable a\n"
        "                     week a page\n",
    .needsLines = true,
    .makeWriter = makeWriterOf<HtmlWriter>,
};

}  // namespace batch
