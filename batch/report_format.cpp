#include "batch/report_format.h"

#include <string_view>
#include <vector>

#include "batch/explain_text.h"
#include "core/calc_state.h"
#include "engine_steps/steps.h"
#include "output/count_form.h"
#include "output/report.h"
#include "output/report_text.h"

namespace {

using report_text::kRule;
using report_text::kTab;
using report_text::kTextWidth;

std::string weekendsLine(const CalcState& s, Count runs) {
  return "Runs with " + s.DayName[6] + " and " + s.DayName[7] + " off:" + countForm(runs);
}

// A text line of the report: the tab, the text, the line end.
void appendLine(std::string& out, std::string_view text) {
  if (!text.empty()) {
    out += kTab;
    out += text;
  }
  out += '\n';
}

// The words of a paragraph as text lines of at most kTextWidth characters.
std::vector<std::string> wrapped(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(at, end - at);
    if (!line.empty() && line.size() + 1 + word.size() > kTextWidth) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
    at = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void appendParagraph(std::string& out, std::string_view text) {
  for (const std::string& line : wrapped(text)) appendLine(out, line);
}

std::vector<std::string> extraSection(const VariantAnswer& a) {
  const CalcState& s = *a.answer.state;
  std::vector<std::string> lines = {weekendsLine(s, a.answer.weekendsOff), "", std::string(kRule),
                                    ""};
  if (a.answer.best == nullptr) return lines;
  const BestAssignment& best = *a.answer.best;
  const std::vector<std::string> bestLines = {
      "Best assignment of days off:",
      "",
      "Runs with split days off:" + countForm(best.splitRuns),
      std::string(a.variant.texts.secondSplitLabel) + countForm(best.splitCount2),
      weekendsLine(s, a.answer.bestWeekendsOff),
      ""};
  lines.insert(lines.end(), bestLines.begin(), bestLines.end());
  for (std::size_t i = 0; i < a.names.codes.size(); ++i) {
    if (best.patternCount[i] > 0)
      lines.push_back(a.names.texts[i] + ":" + countForm(best.patternCount[i]));
  }
  lines.emplace_back();
  lines.emplace_back(kRule);
  lines.emplace_back();
  if (a.answer.explain == nullptr) return lines;
  for (std::string& line : wrapped(explainSentences(*a.answer.explain))) {
    lines.push_back(std::move(line));
  }
  lines.emplace_back();
  lines.emplace_back(kRule);
  lines.emplace_back();
  return lines;
}

// "North depot (weeks.txt:3)", or the source alone.
void appendSourceLine(std::string& out, const WeekSource& source) {
  std::string text;
  if (!source.label.empty()) {
    text += source.label;
    text += " (";
  }
  text += source.source;
  if (!source.label.empty()) text += ')';
  appendLine(out, text);
}

std::string padLeft(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string padRight(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

}  // namespace

void appendReportPage(std::string& out, const WeekSource& source, const VariantAnswer& answer) {
  appendSourceLine(out, source);
  for (const std::string& line :
       reportLines(*answer.answer.state, answer.variant, extraSection(answer))) {
    out += line;
    out += '\n';
  }
}

void appendCompareReport(std::string& out, const WeekSource& source, const Week& days,
                         const VariantAnswer& four, const VariantAnswer& five) {
  constexpr std::size_t kName = 24, kValue = 14, kDay = 6;
  const CalcState& names = four.answer.state != nullptr ? *four.answer.state : *five.answer.state;
  appendSourceLine(out, source);
  out += '\n';
  std::string head = padRight("", kDay), runs = padRight("Runs", kDay);
  Count total = 0;
  for (int d = 1; d <= 7; ++d) {
    head += padLeft(names.DayName[d], kDay);
    runs += padLeft(std::to_string(days[d - 1]), kDay);
    total += days[d - 1];
  }
  appendLine(out, head + padLeft("Week", kDay + 1));
  appendLine(out, runs + padLeft(std::to_string(total), kDay + 1));
  out += '\n';

  const VariantAnswer* sides[2] = {&four, &five};
  const auto row = [&](std::string_view name, auto valueOf) {
    std::string line = padRight(std::string(name), kName);
    for (const VariantAnswer* a : sides) {
      line += padLeft(a->answer.state == nullptr ? "-" : valueOf(a->answer), kValue);
    }
    appendLine(out, line);
  };
  appendLine(out,
             padRight("", kName) + padLeft("4-day weeks", kValue) + padLeft("5-day weeks", kValue));
  {
    std::string line = padRight("Full-week runs", kName);
    for (const VariantAnswer* a : sides) {
      const WeekAnswer& side = a->answer;
      line +=
          padLeft(side.state == nullptr ? "refused" : std::to_string(side.state->runCount), kValue);
    }
    appendLine(out, line);
  }
  row("Extras", [](const WeekAnswer& a) { return std::to_string(a.state->totalExtras); });
  row("Split runs", [](const WeekAnswer& a) {
    const Count split = a.splitRuns;
    const Count runCount = a.state->runCount;
    const Count percent = runCount > 0 ? engine_steps::percentOfRuns(split, runCount) : 0;
    return std::to_string(split) + " (" + std::to_string(percent) + " %)";
  });
  row("Runs with " + names.DayName[6] + " and " + names.DayName[7] + " off",
      [](const WeekAnswer& a) { return std::to_string(a.weekendsOff); });
  if (four.answer.best != nullptr || five.answer.best != nullptr) {
    row("Best split runs", [](const WeekAnswer& a) { return std::to_string(a.best->splitRuns); });
  }
  bool notes = false;
  for (const VariantAnswer* a : sides) {
    const std::string side = a == &four ? "4-day weeks: " : "5-day weeks: ";
    if (a->answer.state == nullptr) {
      if (!notes) out += '\n';
      notes = true;
      appendParagraph(out, side + "refused: " + std::string(a->answer.refused) + ".");
    } else if (a->answer.explain != nullptr) {
      if (!notes) out += '\n';
      notes = true;
      appendParagraph(out, side + explainSentences(*a->answer.explain));
    }
  }
  out += '\n';
}
