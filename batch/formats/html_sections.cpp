/*
 * Writes one week's answer as HTML, appending to a string the caller passes in. The three
 * functions at the end hand out constant lists of section functions with one signature, one list
 * per column of the board. A section reads the answer through its pointers and mostly takes a null
 * one to mean that there is nothing to show. The sections share no state beyond the output string,
 * so each must close what it opens. Cells carry a data-field name beside their visible text, with
 * a prefix such as "best." or "cover." keeping like figures apart.
 */
#include "batch/formats/html_sections.h"

#include <array>
#include <charconv>

#include "batch/formats/agreement_json.h"
#include "batch/formats/explain_text.h"
#include "batch/formats/html_text.h"
#include "batch/formats/rules_text.h"
#include "batch/text/number_text.h"
#include "core/pattern_codes.h"
#include "planning/assignment/roster_lines.h"
#include "planning/rules/line_shape.h"

namespace batch {

namespace {

// ---------------------------------------------------------------- pieces

// A label of the variant's texts without its colon: "Total 4-day runs".
std::string_view withoutColon(std::string_view label) {
  // Only one colon is cut. An empty label fails ends_with, so size() - 1 can't wrap. The result is
  // a view into the label's own characters and must not outlive them.
  return label.ends_with(':') ? label.substr(0, label.size() - 1) : label;
}

// `<td data-field="name">value</td>`, with the day (1..7) when there is one.
void appendFieldCell(std::string& out, std::string_view field, Count value, int day = 0) {
  // The field name goes out as it is, so callers pass plain names that need no escaping. The day
  // is optional because 0 stands for no day: with day 3 the cell opens as data-field="days"
  // data-day="3".
  out += "<td data-field=\"";
  out += field;
  if (day > 0) {
    out += "\" data-day=\"";
    appendNumber(out, day);
  }
  // This quote closes whichever attribute is still open: data-day when a day was written,
  // otherwise data-field.
  out += "\">";
  appendNumber(out, value);
  out += "</td>";
}

// `<tr><th scope="row">name</th><td data-field="field">value</td></tr>`.
void appendFigureRow(std::string& out, std::string_view name, std::string_view field, Count value) {
  // The row's name goes through appendHtmlText because it may come from the variant's texts or the
  // day names; the field name is written raw.
  out += "<tr><th scope=\"row\">";
  appendHtmlText(out, name);
  out += "</th>";
  appendFieldCell(out, field, value);
  out += "</tr>\n";
}

// A figure that is said in a word: "yes", "no", "none"; the word is the
// cell's text and its field's value in the json record stands beside it
// (data-value).
void appendWordRow(std::string& out, std::string_view name, std::string_view field,
                   std::string_view word, std::string_view value) {
  // Both the word and the value are written unescaped, so they have to be literals like those the
  // callers here pass. Only the row's name goes through appendHtmlText.
  out += "<tr><th scope=\"row\">";
  appendHtmlText(out, name);
  out += "</th><td data-field=\"";
  out += field;
  out += "\" data-value=\"";
  out += value;
  out += "\">";
  out += word;
  out += "</td></tr>\n";
}

void appendYesNoRow(std::string& out, std::string_view name, std::string_view field, bool yes) {
  // The cell reads yes or no, while data-value holds the true or false that goes with it.
  appendWordRow(out, name, field, yes ? "yes" : "no", yes ? "true" : "false");
}

// For places where a figure shares its cell or sentence with other text, so that the td can't
// carry the field name itself: the split rows and the explanation.
void appendFieldSpan(std::string& out, std::string_view field, Count value) {
  out += "<span data-field=\"";
  out += field;
  out += "\">";
  appendNumber(out, value);
  out += "</span>";
}

// A split row: the count and, in brackets, its share of the runs.
void appendSplitRow(std::string& out, std::string_view name, std::string_view countField,
                    Count count, std::string_view percentField, Count percent) {
  // The td has no data-field here because it holds two figures; each gets a span of its own. A
  // count of 12 with a share of 40 reads "12 (40 %)".
  out += "<tr><th scope=\"row\">";
  appendHtmlText(out, name);
  out += "</th><td>";
  appendFieldSpan(out, countField, count);
  out += " (";
  appendFieldSpan(out, percentField, percent);
  out += " %)</td></tr>\n";
}

// "Runs with Sa and Su off".
std::string weekendName(const CalcState& days) {
  // DayName is used from 1 to 7 starting at Monday, so 6 and 7 are the weekend.
  return "Runs with " + days.DayName[6] + " and " + days.DayName[7] + " off";
}

// The head of a table whose columns are the days: a first column, Mo..Su,
// then the given columns.
void appendDayColumns(std::string& out, const CalcState& days, std::string_view first,
                      std::initializer_list<std::string_view> after) {
  // The first and the later column names are written raw and must be ready as HTML; only the day
  // names go through appendHtmlText. The rows below need the same columns in the same order.
  out += "<thead><tr>";
  // An empty corner becomes a td, since a th without text would be a header that names nothing.
  if (first.empty()) {
    out += "<td></td>";
  } else {
    out += "<th scope=\"col\">";
    out += first;
    out += "</th>";
  }
  for (int d = 1; d <= 7; ++d) {
    out += "<th scope=\"col\">";
    appendHtmlText(out, days.DayName[d]);
    out += "</th>";
  }
  for (std::string_view column : after) {
    out += "<th scope=\"col\">";
    out += column;
    out += "</th>";
  }
  out += "</tr></thead>\n";
}

// A number with one decimal, for the drawings.
void appendLength(std::string& out, double value) {
  char text[32];
  // std::to_chars takes no notice of the locale, so the decimal separator is a point, as SVG
  // requires. 138 is written as 138.0. The buffer is ample for chart coordinates, and the end
  // pointer gives the length, as no terminating zero is written.
  out.append(text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 1).ptr);
}

// ---------------------------------------------------------------- figures

void figures(std::string& out, const BoardWeek& w) {
  // The state is dereferenced without a check, here and in the other sections, so an answer must
  // have one before it is rendered.
  const CalcState& s = *w.answer.answer.state;
  const VariantTexts& texts = w.answer.variant.texts;
  out += "<table class=\"figures\"><caption>Runs and split days off</caption><tbody>\n";
  appendFigureRow(out, "Daily runs per week", "weeklyRuns", s.weeklyRuns);
  appendFigureRow(out, withoutColon(texts.runsLabel), "runCount", s.runCount);
  appendFigureRow(out, "Total extras", "totalExtras", s.totalExtras);
  appendSplitRow(out, withoutColon(texts.firstSplitLabel), "splitCount1", s.splitCount1,
                 "splitPercent1", s.splitPercent1);
  appendSplitRow(out, withoutColon(texts.secondSplitLabel), "splitCount2", s.splitCount2,
                 "splitPercent2", s.splitPercent2);
  // The weekend count comes from the answer itself, not from the calculation state like the
  // figures above it.
  appendFigureRow(out, weekendName(s), "weekendsOff", w.answer.answer.weekendsOff);
  out += "</tbody></table>\n";
}

// Writes nothing when bestGiven() returns null. The rows reuse the names of the exchange's
// figures, so the "best." prefix is what tells the two tables' fields apart.
void bestFigures(std::string& out, const BoardWeek& w) {
  const planning::BestAssignment* best = w.answer.answer.bestGiven();
  if (best == nullptr) return;
  const CalcState& s = *w.answer.answer.state;
  out += "<table class=\"figures best\"><caption>Best assignment of days off</caption><tbody>\n";
  appendFigureRow(out, "Runs with split days off", "best.splitRuns", best->splitRuns);
  appendFigureRow(out, withoutColon(w.answer.variant.texts.secondSplitLabel), "best.splitCount2",
                  best->splitCount2);
  appendFigureRow(out, weekendName(s), "best.weekendsOff", w.answer.answer.bestGivenWeekendsOff());
  out += "</tbody></table>\n";
}

// The weekend rule's verdict: what it asks, what the exchange's lines and
// the best assignment have, in figures and in a sentence.
void weekendRule(std::string& out, const BoardWeek& w) {
  const planning::WeekAnswer& a = w.answer.answer;
  // The rules pointer is followed before anything else is known, so it must be set even for a week
  // without a weekend rule; given() then decides whether the table appears.
  if (!a.rules->weekendsOff.given()) return;
  out += "<table class=\"figures rule\"><caption>Weekends off: at least ";
  appendNumber(out, a.rules->weekendsOff.weekends);
  out += " in any ";
  appendNumber(out, a.rules->weekendsOff.weeks);
  out += " weeks</caption><tbody>\n";
  appendFigureRow(out, "Weekend-off runs needed", "weekendRule.needed", a.weekendsNeeded);
  appendYesNoRow(out, "Met by the exchange", "weekendRule.exchangeMeets",
                 a.exchangeMeetsWeekendRule);
  // The rule can be given without a best assignment for it; the table then ends after the
  // exchange's verdict.
  if (a.weekendBest != nullptr) {
    appendFigureRow(out, "The most any assignment has", "weekendRule.most", a.weekendBest->most);
    appendYesNoRow(out, "Reached by the best", "weekendRule.reached", a.weekendBest->reached);
  }
  out += "</tbody></table>\n";
  // The paragraph counts as a refusal only when neither side meets the rule. If the exchange falls
  // short but the best assignment reaches it, the class is still "summary". The null test must
  // come before reached is read.
  out += a.exchangeMeetsWeekendRule || (a.weekendBest != nullptr && a.weekendBest->reached)
             ? "<p class=\"summary\">"
             : "<p class=\"refused\">";
  appendHtmlText(out, weekendRuleSentences(a));
  out += "</p>\n";
}

// The least work-stretch limit at which a roster would exist: its days, or
// "none" where no limit helps.
void appendSmallestLimitRow(std::string& out, std::string_view field,
                            const planning::AgreementConflicts& c) {
  out += "<tr><th scope=\"row\">Least work-stretch limit for a roster (days)</th><td data-field=\"";
  out += field;
  out += "\">";
  // A limit of 0 is the mark for "no limit helps", so it must not be printed as a number of days.
  if (c.smallestMaxWorkDays > 0) {
    appendNumber(out, c.smallestMaxWorkDays);
  } else {
    out += "none";
  }
  out += "</td></tr>\n";
}

// The agreement's cover: the runs it needs and what bounds them, its split
// figures and spare cover by day; or why there is none, with the least
// limit that would allow one. Its fields are named from `field`.
void agreementCoverFigures(std::string& out, const BoardWeek& w, const planning::AgreementCover& c,
                           std::string_view field) {
  const CalcState& s = *w.answer.answer.state;
  // The prefix is copied into a string because a string_view can't be joined with +. The joined
  // names below are temporaries that last until their call returns, which is long enough for the
  // string_view parameters.
  const std::string f(field);
  out += "<table class=\"figures cover\"><caption>The agreement&#39;s cover</caption><tbody>\n";
  out += "<tr><th scope=\"row\">Verdict</th><td data-field=\"" + f + ".verdict\">";
  out += rosterVerdictKey(c.outcome);
  out += "</td></tr>\n";
  // The roster and the spare cover are read only for the outcome Found; any other outcome shows
  // the least limit from the conflicts instead.
  if (c.outcome == planning::RosterOutcome::Found) {
    appendFigureRow(out, "Runs for a roster that keeps every rule", f + ".runCount", c.runCount);
    out += "<tr><th scope=\"row\">Bounded by</th><td data-field=\"" + f + ".boundBy\">";
    out += coverBoundKey(c.boundBy);
    out += "</td></tr>\n";
    appendFigureRow(out, "Runs with split days off", f + ".splitRuns", c.roster.splitRuns);
    appendFigureRow(out, withoutColon(w.answer.variant.texts.secondSplitLabel), f + ".splitCount2",
                    c.roster.splitCount2);
    appendFigureRow(out, weekendName(s), f + ".weekendsOff", c.weekendsOff);
    out += "<tr><th scope=\"row\">Spare cover by day</th><td>";
    for (int d = 1; d <= 7; ++d) {
      if (d > 1) out += ' ';
      appendHtmlText(out, s.DayName[d]);
      out += "&nbsp;<span data-field=\"" + f + ".spareByDay\" data-day=\"";
      appendNumber(out, d);
      out += "\">";
      // The spare array starts at 0 while days and DayName start at 1, so Monday, day 1, reads
      // spare[0] and Sunday, day 7, reads spare[6].
      appendNumber(out, c.spare[static_cast<std::size_t>(d - 1)]);
      out += "</span>";
    }
    out += "</td></tr>\n";
  } else {
    appendSmallestLimitRow(out, f + ".smallestMaxWorkDays", c.conflicts);
  }
  out += "</tbody></table>\n";
  // The class follows the same test as the table above, so the figures and the tone of the
  // sentence agree.
  out += c.outcome == planning::RosterOutcome::Found ? "<p class=\"summary\">"
                                                     : "<p class=\"refused\">";
  appendHtmlText(out, agreementCoverSentences(c, *w.answer.answer.rules, s));
  out += "</p>\n";
}

// The roster of the week's runs, when the rotation's lines go round in no
// order: its verdict and split figures, or the least limit for one.
void rosterFigures(std::string& out, const BoardWeek& w) {
  // Called from rotationFigures, and only when the rotation has a rule verdict. It adds nothing
  // when the findings hold no roster.
  const planning::AgreementFindings& f = w.answer.answer.agreement;
  if (f.roster == nullptr) return;
  const planning::AgreementRoster& r = *f.roster;
  out +=
      "<table class=\"figures roster\"><caption>A roster of the week&#39;s runs</caption><tbody>\n";
  out += "<tr><th scope=\"row\">Verdict</th><td data-field=\"rotation.roster.verdict\">";
  out += rosterVerdictKey(r.outcome);
  out += "</td></tr>\n";
  // The split figures need both a found roster and lines that are a roster. Found with another
  // kind of lines leaves the verdict as the only row, and a roster that wasn't found gets the
  // least limit.
  if (r.outcome == planning::RosterOutcome::Found && f.lines == planning::RotationLines::Roster) {
    appendFigureRow(out, "Runs with split days off", "rotation.roster.splitRuns",
                    r.roster.splitRuns);
    appendFigureRow(out, "Split runs beyond the best assignment", "rotation.roster.extraSplitRuns",
                    r.extraSplitRuns);
  } else if (r.outcome != planning::RosterOutcome::Found) {
    appendSmallestLimitRow(out, "rotation.roster.smallestMaxWorkDays", r.conflicts);
  }
  out += "</tbody></table>\n";
  out += r.outcome == planning::RosterOutcome::Found ? "<p class=\"summary\">"
                                                     : "<p class=\"refused\">";
  appendHtmlText(out, rosterSentences(f, *w.answer.answer.rules, w.answer.answer.state->runCount));
  out += "</p>\n";
}

// The fewest runs that leave no work uncovered, their spare cover and
// their assignment.
void coverFigures(std::string& out, const BoardWeek& w) {
  // There are three cases: no cover in the answer writes nothing, a cover that doesn't exist
  // writes one sentence, and an existing one writes the table and perhaps a verdict on its order.
  const planning::Cover* c = w.answer.answer.cover;
  if (c == nullptr) return;
  if (!c->exists) {
    out += "<p class=\"refused\" data-field=\"cover.exists\">";
    appendHtmlText(out, noCoverSentence());
    out += "</p>\n";
    return;
  }
  const CalcState& s = *w.answer.answer.state;
  out += "<table class=\"figures cover\"><caption>Full cover</caption><tbody>\n";
  appendFigureRow(out, "Runs that leave no work uncovered", "cover.runCount", c->runCount);
  appendFigureRow(out, "Runs with split days off", "cover.assignment.splitRuns", c->best.splitRuns);
  appendFigureRow(out, withoutColon(w.answer.variant.texts.secondSplitLabel),
                  "cover.assignment.splitCount2", c->best.splitCount2);
  appendFigureRow(out, weekendName(s), "cover.assignment.weekendsOff", c->weekendsOff);
  out += "<tr><th scope=\"row\">Spare cover by day</th><td>";
  for (int d = 1; d <= 7; ++d) {
    if (d > 1) out += ' ';
    appendHtmlText(out, s.DayName[d]);
    out += "&nbsp;<span data-field=\"cover.spareByDay\" data-day=\"";
    appendNumber(out, d);
    out += "\">";
    appendNumber(out, c->spare[static_cast<std::size_t>(d - 1)]);
    out += "</span>";
  }
  out += "</td></tr>\n</tbody></table>\n";
  const planning::AgreementFindings& f = w.answer.answer.agreement;
  // The order's verdict is written only when it was asked for. The table is already closed by now,
  // so returning here leaves the HTML complete.
  if (!f.coverOrderAsked) return;
  // The strings close the class attribute but not the tag, so that data-field and data-verdict can
  // still be added below. Anything but Feasible is styled as a refusal.
  out += f.coverOrder == planning::OrderVerdict::Feasible ? "<p class=\"summary\""
                                                          : "<p class=\"refused\"";
  out += " data-field=\"cover.ordered\" data-verdict=\"";
  out += verdictKey(f.coverOrder);
  out += "\">";
  appendHtmlText(out, coverOrderSentences(f, *w.answer.answer.rules, s));
  out += "</p>\n";
  // The sentences above say the agreement's cover too: its runs, what bounds
  // them, its spare cover and split runs (its every figure is in the json).
}

// ---------------------------------------------------------------- days

void dayRow(std::string& out, std::string_view name, std::string_view field, const DayArray& values,
            std::string_view totalField, Count total) {
  // The row name is written raw. The values are read from index 1 to 7, so index 0 of the array is
  // never shown.
  out += "<tr><th scope=\"row\">";
  out += name;
  out += "</th>";
  for (int d = 1; d <= 7; ++d) appendFieldCell(out, field, values[d], d);
  // A row without a weekly total passes an empty field name. Its total is then ignored, and a
  // blank cell keeps the row as wide as the head.
  if (totalField.empty()) {
    out += "<td></td>";
  } else {
    appendFieldCell(out, totalField, total);
  }
  out += "</tr>\n";
}

// The head has a blank corner, seven days and Week, which matches the nine cells dayRow writes.
// The rows for worked and off runs have no weekly total and pass an empty field name.
void dayTable(std::string& out, const BoardWeek& w) {
  const CalcState& s = *w.answer.answer.state;
  out += "<table class=\"days\"><caption>Runs by day</caption>\n";
  appendDayColumns(out, s, "", {"Week"});
  out += "<tbody>\n";
  dayRow(out, "Needed", "days", s.enteredRuns, "weeklyRuns", s.weeklyRuns);
  dayRow(out, "Worked by full-week runs", "worked", s.workRuns, "", 0);
  dayRow(out, "Extras", "extrasByDay", s.extrasByDay, "totalExtras", s.totalExtras);
  dayRow(out, "Runs off", "off", s.offByDay, "", 0);
  out += "</tbody></table>\n";
}

// The need of each day as a bar: solid the part the full-week runs work,
// hatched the extras above it, the need written on top; a dashed line at
// the number of full-week runs, the most any day can have worked.
void dayChart(std::string& out, const BoardWeek& w) {
  // Seven slots of 38 starting at 34 end at 300, inside the viewBox of 310 by 170. The bars'
  // baseline is 18 + 120 = 138. The strings below repeat some of these numbers, 24 for the bar and
  // 138 for the baseline, so a change here has to be made there too.
  constexpr double kLeft = 34, kTop = 18, kHeight = 120, kSlot = 38, kBar = 24;
  constexpr double kBottom = kTop + kHeight;
  const CalcState& s = *w.answer.answer.state;
  // Starting from at least 1 keeps the scale from dividing by zero in a week with no runs at all.
  Count most = s.runCount > 0 ? s.runCount : 1;
  // A day may need more than the full-week runs, so the scale takes the larger of the two and both
  // the bars and the dashed line fit.
  for (int d = 1; d <= 7; ++d) most = std::max(most, s.enteredRuns[d]);
  // kHeight is a double and is multiplied first, so nothing is lost to integer division: with most
  // = 8, a value of 3 gives 120 * 3 / 8 = 45.
  const auto height = [&](Count value) { return kHeight * value / most; };

  out += "<svg class=\"chart\" viewBox=\"0 0 310 170\" role=\"img\" aria-labelledby=\"";
  // The title's id is built from the week's id, because several charts can stand on one page and
  // aria-labelledby must find its own.
  out += w.id;
  out += "-chart\"><title id=\"";
  out += w.id;
  out +=
      "-chart\">Runs needed by day: solid the part worked by full-week runs, hatched the "
      "extras, the dashed line the full-week runs</title>\n";
  for (int d = 1; d <= 7; ++d) {
    // Centres the bar in its slot with 7 free on either side: Monday's starts at 34 + 7 = 41,
    // Tuesday's at 79.
    const double x = kLeft + (d - 1) * kSlot + (kSlot - kBar) / 2;
    const double worked = height(s.workRuns[d]), extras = height(s.extrasByDay[d]);
    out += "<rect class=\"worked\" x=\"";
    appendLength(out, x);
    out += "\" y=\"";
    // SVG's y grows downwards, so a bar's top is the baseline minus its height. A bar 45 high
    // starts at y = 93.
    appendLength(out, kBottom - worked);
    out += "\" width=\"24\" height=\"";
    appendLength(out, worked);
    out += "\"/>";
    // The hatched part has an outline in the style sheet, which would show as a line even at
    // height 0, so it is left out on days without extras.
    if (s.extrasByDay[d] > 0) {
      out += "<rect class=\"extras\" x=\"";
      appendLength(out, x);
      out += "\" y=\"";
      appendLength(out, kBottom - worked - extras);
      out += "\" width=\"24\" height=\"";
      appendLength(out, extras);
      out += "\"/>";
    }
    out += "<text x=\"";
    appendLength(out, x + kBar / 2);
    out += "\" y=\"";
    // The number sits 4 above the top of the stacked parts. For the highest possible day, with a
    // bar of 120, that is y = 14, which is why the top margin is there.
    appendLength(out, kBottom - worked - extras - 4);
    out += "\" text-anchor=\"middle\" data-field=\"days\" data-day=\"";
    appendNumber(out, d);
    out += "\">";
    appendNumber(out, s.enteredRuns[d]);
    out += "</text><text x=\"";
    appendLength(out, x + kBar / 2);
    out += "\" y=\"154\" text-anchor=\"middle\">";
    appendHtmlText(out, s.DayName[d]);
    out += "</text>\n";
  }
  // Uses the same scale as the bars, so the line can be compared with them directly. With no
  // full-week runs it falls on the baseline.
  const double runs = kBottom - height(s.runCount);
  out += "<line class=\"runs\" x1=\"30\" x2=\"302\" y1=\"";
  appendLength(out, runs);
  out += "\" y2=\"";
  appendLength(out, runs);
  out += "\"/><text x=\"28\" y=\"";
  // The text's y is its baseline; moving it down by 4 puts the digits about level with the dashed
  // line. It ends at x = 28, just left of where the line starts.
  appendLength(out, runs + 4);
  out += "\" text-anchor=\"end\" data-field=\"runCount\">";
  appendNumber(out, s.runCount);
  out += "</text><line x1=\"30\" x2=\"302\" y1=\"138\" y2=\"138\" stroke=\"#1b1b1b\"/></svg>\n";
}

// ---------------------------------------------------------------- patterns

void patterns(std::string& out, const BoardWeek& w) {
  const CalcState& s = *w.answer.answer.state;
  // The codes and texts of the side's names run in parallel: index i in both is the same pattern.
  const PatternNames& names = w.side.names();
  const planning::BestAssignment* best = w.answer.answer.bestGiven();
  out +=
      "<table class=\"patterns\"><caption>Runs by days off</caption>\n<thead><tr>"
      "<th scope=\"col\">Days off</th><th scope=\"col\">Runs</th>";
  if (best != nullptr) out += "<th scope=\"col\">Best assignment</th>";
  out += "</tr></thead><tbody>\n";
  for (std::size_t i = 0; i < names.codes.size(); ++i) {
    // The two counts are indexed differently: the state's by pattern code, the best assignment's
    // by the position i in the list of names. Swapping the indexes would compile and show wrong
    // numbers.
    const Count runs = s.patternCount[names.codes[i]];
    const Count bestRuns = best != nullptr ? best->patternCount[i] : 0;
    // A pattern is dropped only when both columns would be zero, so one used only by the best
    // assignment still gets a row, with 0 for the exchange.
    if (runs <= 0 && bestRuns <= 0) continue;
    out += "<tr><th scope=\"row\">";
    appendHtmlText(out, names.texts[i]);
    out += "</th><td data-field=\"patterns\" data-pattern=\"";
    appendHtmlText(out, names.texts[i]);
    out += "\">";
    appendNumber(out, runs);
    out += "</td>";
    // The same test as in the head, so that rows and head have the same number of columns.
    if (best != nullptr) {
      out += "<td data-field=\"best.patterns\" data-pattern=\"";
      appendHtmlText(out, names.texts[i]);
      out += "\">";
      appendNumber(out, bestRuns);
      out += "</td>";
    }
    out += "</tr>\n";
  }
  out += "</tbody></table>\n";
}

// ---------------------------------------------------------------- explanation

void explanation(std::string& out, const BoardWeek& w) {
  // The trade-off is written only together with an explanation: without one the function returns
  // before looking at it.
  const planning::Explanation* e = w.answer.answer.explain;
  if (e == nullptr) return;
  out += "<p class=\"explain\"><strong>Why the split runs:</strong> ";
  appendHtmlText(out, explainSentences(*e));
  out += "<br>Avoidable: ";
  appendFieldSpan(out, "explain.avoidable", e->avoidable());
  out += "; unavoidable: ";
  // The split runs that even the best assignment has are the ones shown as unavoidable.
  appendFieldSpan(out, "explain.unavoidable", e->bestSplitRuns);
  out += ".</p>\n";
  if (const planning::WeekendTradeOff* t = w.answer.answer.tradeOff) {
    out += "<p class=\"explain\">";
    appendHtmlText(out, tradeOffSentence(*t));
    out += "</p>\n";
  }
}

// ---------------------------------------------------------------- lines

// The head of a grid of lines: Line, with dates Week of, Mo..Su, the days
// off and the weekend (class "more", which a narrow screen and a landscape
// sheet leave out: the cells show them), and for the cycle the stretches
// across the week's end (class "across", which a narrow screen leaves out:
// the underline shows them), with names the operators.
void appendGridHead(std::string& out, const CalcState& days, bool weekOf, bool across,
                    bool operators) {
  // The flags must match the cells of the rows that follow. rotationRow decides on its date and
  // operator cells from the same BoardWeek members that rotation passes in here, and it always
  // writes the cell for across.
  out += "<thead><tr><th scope=\"col\">Line</th>";
  if (weekOf) out += "<th scope=\"col\">Week of</th>";
  for (int d = 1; d <= 7; ++d) {
    out += "<th scope=\"col\">";
    appendHtmlText(out, days.DayName[d]);
    out += "</th>";
  }
  out +=
      "<th scope=\"col\" class=\"more\">Days off</th><th scope=\"col\" class=\"more\">Weekend "
      "off</th>";
  if (across) out += "<th scope=\"col\" class=\"across\">Across the week&#39;s end</th>";
  if (operators) out += "<th scope=\"col\">Operator in the first week</th>";
  out += "</tr></thead>\n";
}

void lines(std::string& out, const BoardWeek& w) {
  const std::vector<planning::RosterLine>* lines = w.answer.answer.lines;
  // The rotation shows the same kind of grid in cycle order, so this one gives way to it and at
  // most one of the two appears.
  if (lines == nullptr || w.answer.answer.rotation != nullptr) return;
  if (lines->empty()) {
    out += "<p class=\"summary\">No full-week runs: no roster lines.</p>\n";
    return;
  }
  out += "<table class=\"grid\"><caption>Roster lines, ";
  // The caption looks at best itself, not at bestGiven() as the tables of figures do.
  out += w.answer.answer.best != nullptr ? "of the best assignment" : "after the exchanges";
  out += "</caption>\n";
  appendGridHead(out, w.side.days(), false, false, false);
  out += "<tbody>\n";
  Count number = 0;
  for (const planning::RosterLine& line : *lines) {
    out += pattern_codes::weekendOff(line.pattern) ? "<tr class=\"weekend\"><th scope=\"row\">"
                                                   : "<tr><th scope=\"row\">";
    // Incremented before it is written, so the lines count from 1.
    appendNumber(out, ++number);
    out += "</th>";
    // The cells come from the side, looked up by the pattern's index; they have to fit the head
    // written above, which has neither dates nor operators here.
    out += w.side.cells(w.side.indexOf(line.pattern));
    out += "</tr>\n";
  }
  out += "</tbody></table>\n";
}

// ---------------------------------------------------------------- rotation

// Where a line's work meets the week's ends: the work days before its first
// day off (from Monday) and after its last (to Sunday). A stretch crosses
// from one line into the next when the first has work at its end and the
// next at its start.
struct WorkAtEnds {
  int head = 0;
  int tail = 0;
};

// Worked out from the code alone. A line with Wednesday and Thursday off has head 2 (Mo, Tu) and
// tail 3 (Fr, Sa, Su).
WorkAtEnds workAtEnds(int code) {
  const planning::LineShape shape = planning::lineShapeOf(code);
  return {shape.workHead(), shape.workTail()};
}

// The Monday of a week of the cycle (from 0), as the grid writes it.
void appendWeekOf(std::string& out, CalendarDay monday, std::size_t week) {
  // Week 0 is the given Monday itself and week 3 is 21 days later. The product is unsigned, hence
  // the cast to a signed type before it becomes days.
  appendIsoDate(out, monday + std::chrono::days{static_cast<long>(7 * week)});
}

// One row of the cycle: the line at `position`, its first `head` work days
// and its last `tail` ones marked as parts of stretches across a week's end;
// with --start the week it is worked in the first turn of the cycle, with
// --operators the operator on it in the first week (none on the wrap).
void rotationRow(std::string& out, const BoardWeek& w, std::size_t position, bool again, int head,
                 int tail, int across) {
  // The rotation must be present and the position below its number of lines; neither is checked
  // here. The caller has already worked out head, tail and across from the neighbouring lines.
  const planning::Rotation& r = *w.answer.answer.rotation;
  const int code = r.codes[position];
  const planning::RosterLine line = planning::rosterLineOf(code);
  out += "<tr";
  // The wrap row takes its own class even when its line has the weekend off, so the two styles
  // never meet on one row.
  if (again) {
    out += " class=\"wrap\"";
  } else if (pattern_codes::weekendOff(code)) {
    out += " class=\"weekend\"";
  }
  out += "><th scope=\"row\">";
  appendNumber(out, static_cast<Count>(position + 1));
  if (again) out += " (again)";
  out += "</th>";
  if (w.monday) {
    out += "<td class=\"date\">";
    // The wrap row repeats position 0 but is worked after a whole turn, so its date uses the
    // length of the cycle: with 4 lines it shows the first Monday plus 28 days.
    appendWeekOf(out, *w.monday, again ? r.codes.size() : position);
    out += "</td>";
  }
  // Days count from 0 here, unlike the loops over DayName, because the line's off array starts at
  // Monday = 0.
  for (int d = 0; d < 7; ++d) {
    const bool off = line.off[static_cast<std::size_t>(d)];
    // With head 2 and tail 3, the days 0 and 1 and the days from 7 - 3 = 4 on are marked. Zeros
    // mark nothing, which is how the caller says that no stretch crosses.
    const bool crossing = !off && (d < head || d >= 7 - tail);
    out += off        ? "<td class=\"day off\">O</td>"
           : crossing ? "<td class=\"day cross\">W</td>"
                      : "<td class=\"day\">W</td>";
  }
  out += "<td class=\"text more\">";
  appendHtmlText(out, w.side.names().texts[w.side.indexOf(code)]);
  out += "</td><td class=\"text more\">";
  if (pattern_codes::weekendOff(code)) out += "yes";
  out += "</td><td class=\"across\"";
  // The cell is written even when it is empty, to keep the columns in place. Only a cell with a
  // number gets the field name, so a blank is never read as a figure.
  if (across > 0) {
    out += " data-field=\"crossing\">";
    appendNumber(out, across);
    out += " days";
  } else {
    out += '>';
  }
  out += "</td>";
  if (w.operators != nullptr) {
    out += "<td class=\"text operator\"";
    // The wrap row belongs to a later week, when another operator may be on the line, so its cell
    // stays empty.
    if (!again) {
      out += " data-field=\"operator\">";
      appendHtmlText(out, operatorOf(*w.operators, w.names, position));
    } else {
      out += '>';
    }
    out += "</td>";
  }
  out += "</tr>\n";
}

// Writes the table for every rotation, then ends in one of two ways. With a rule verdict come its
// sentences, the roster and the agreement's cover, and the function returns. Without one there is
// a short notice if no order fits, and a sentence on faulty lines if there is one.
void rotationFigures(std::string& out, const BoardWeek& w) {
  if (w.answer.answer.rotation == nullptr) return;
  const planning::Rotation& r = *w.answer.answer.rotation;
  const planning::LabourRules& rules = *w.answer.answer.rules;
  out += "<table class=\"figures rotation\"><caption>Rotation</caption><tbody>\n";
  appendFigureRow(out, "Lines in the cycle (the roster's positions)", "rotation.length",
                  static_cast<Count>(r.codes.size()));
  appendFigureRow(out, "Longest work stretch (days)", "rotation.longestStretch",
                  r.figures.longestWork);
  appendFigureRow(out, "Longest stretch allowed (days)", "rotation.maxWorkDays",
                  rules.blocks.maxWorkDays);
  // A least limit of 0 means "none" only when there are lines. For an empty cycle 0 is an ordinary
  // figure and takes the other branch.
  if (!r.codes.empty() && r.smallestMaxWorkDays == 0) {
    // No work-stretch limit lets an order keep the other rules.
    appendWordRow(out, "Least any order keeps (days)", "rotation.smallestMaxWorkDays", "none",
                  "null");
  } else {
    appendFigureRow(out, "Least any order keeps (days)", "rotation.smallestMaxWorkDays",
                    r.smallestMaxWorkDays);
  }
  appendFigureRow(out, "Weekend-off lines", "rotation.weekendLineCount",
                  static_cast<Count>(r.weekendLines.size()));
  // Without a weekend-off line there is no gap to measure, so the cell says "none" while
  // data-value keeps 0.
  if (r.weekendLines.empty()) {
    appendWordRow(out, "Largest gap between weekend-off lines (weeks)",
                  "rotation.largestWeekendGap", "none", "0");
  } else {
    appendFigureRow(out, "Largest gap between weekend-off lines (weeks)",
                    "rotation.largestWeekendGap", r.largestWeekendGap);
  }
  out += "</tbody></table>\n";
  if (rotationHasRuleVerdict(r)) {
    out += r.feasible() ? "<p class=\"summary\"" : "<p class=\"refused\"";
    out += " data-field=\"rotation.verdict\">";
    appendHtmlText(out,
                   rotationVerdictSentences(r, rules, w.answer.answer.agreement, w.side.names()));
    out += "</p>\n";
    rosterFigures(out, w);
    const planning::AgreementFindings& f = w.answer.answer.agreement;
    // The prefix is handed down so that this cover's fields sit under the rotation and don't clash
    // with the "cover." names of coverFigures.
    if (f.cover != nullptr) agreementCoverFigures(out, w, *f.cover, "rotation.agreementCover");
    return;
  }
  if (!r.feasible()) {
    out +=
        "<p class=\"refused\" data-field=\"rotation.infeasible\">No order keeps every work "
        "stretch within ";
    appendNumber(out, rules.blocks.maxWorkDays);
    out += " days. The least any order can do is ";
    appendNumber(out, r.smallestMaxWorkDays);
    out += ", as this one does.</p>\n";
  }
  // An empty sentence means there is nothing to report, and then no paragraph is written.
  const std::string faulty = faultyLinesSentence(r, w.side.names());
  if (!faulty.empty()) {
    out += "<p class=\"summary\" data-field=\"rotation.faultyLines\">";
    appendHtmlText(out, faulty);
    out += "</p>\n";
  }
}

// Walks once round the cycle with a window of three lines, previous, current and next, to find the
// stretches that cross a week's end, and passes each row only the days to underline.
void rotation(std::string& out, const BoardWeek& w) {
  const planning::Rotation* r = w.answer.answer.rotation;
  if (r == nullptr) return;
  // This has to come before the table, since the code below reads codes[n - 1] and codes[0].
  if (r->codes.empty()) {
    out += "<p class=\"summary\">No full-week runs, no lines to rotate.</p>\n";
    return;
  }
  const std::size_t n = r->codes.size();
  out += "<table class=\"grid cycle\"><caption>The cycle: line 1 in the ";
  if (w.monday) {
    out += "week of Monday ";
    appendWeekOf(out, *w.monday, 0);
  } else {
    out += "first week";
  }
  out += ", line 2 in the next, and so on; after line ";
  appendNumber(out, static_cast<Count>(n));
  out +=
      " line 1 again. The lines are the roster&#39;s positions: the operator of position P works "
      "line P in the first week and moves on a line a week. Underlined: work that runs on "
      "across the week&#39;s end.</caption>\n";
  appendGridHead(out, w.side.days(), w.monday.has_value(), true, w.operators != nullptr);
  out += "<tbody>\n";
  // The cycle is closed, so the line before the first is the last one. With a single line,
  // previous, current and next are all that line.
  WorkAtEnds previous = workAtEnds(r->codes[n - 1]);
  WorkAtEnds current = workAtEnds(r->codes[0]);
  const WorkAtEnds first = current;
  for (std::size_t i = 0; i < n; ++i) {
    const WorkAtEnds next = i + 1 < n ? workAtEnds(r->codes[i + 1]) : first;
    // A crossing needs work on both sides of the week's end. Work on Sunday followed by a Monday
    // off is not marked.
    const bool fromBefore = previous.tail > 0 && current.head > 0;
    const bool intoNext = current.tail > 0 && next.head > 0;
    // The length of a stretch is shown on the row where it begins: tail 3 followed by head 2 gives
    // "5 days" there. The next row underlines its two days but doesn't repeat the sum.
    rotationRow(out, w, i, false, fromBefore ? current.head : 0, intoNext ? current.tail : 0,
                intoNext ? current.tail + next.head : 0);
    previous = current;
    current = next;
  }
  // The first line once more: the wrap from the last line back to it.
  const WorkAtEnds last = workAtEnds(r->codes[n - 1]);
  // Only the head is marked here, to show the last line's work running on. Tail and across stay 0
  // because the first row has already shown them.
  rotationRow(out, w, 0, true, last.tail > 0 && first.head > 0 ? first.head : 0, 0, 0);
  out += "</tbody></table>\n";
}

// rosterFigures and agreementCoverFigures are left out on purpose: rotationFigures calls them, and
// listing them too would write them twice.
constexpr BoardSection kFigureSections[] = {figures,      weekendRule,     bestFigures,
                                            coverFigures, rotationFigures, patterns};
constexpr BoardSection kDaySections[] = {dayChart, dayTable, explanation};
// Both may stand in the list because lines writes nothing once there is a rotation.
constexpr BoardSection kLineSections[] = {lines, rotation};

}  // namespace

// The span points at a constant array with static storage, so it stays valid for the whole run and
// callers may keep it.
std::span<const BoardSection> figureSections() {
  return kFigureSections;
}

std::span<const BoardSection> daySections() {
  return kDaySections;
}

std::span<const BoardSection> lineSections() {
  return kLineSections;
}

}  // namespace batch
