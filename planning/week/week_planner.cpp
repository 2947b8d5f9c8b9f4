/*
 * Works out one week at a time and gathers the answers in answer_, which points into the planner's
 * own members, so the next week overwrites what the last answer showed. The engine's state comes
 * first, then the best assignment, then the rules and the cover, and only then the lines and the
 * rotation. That order matters: lineCounts chooses its source by the pointers the earlier steps
 * have set. Questions that build on the best assignment throw InternalError when it was not asked.
 */
#include "planning/week/week_planner.h"

#include "core/calc_state.h"
#include "core/fault.h"
#include "core/pattern_codes.h"
#include "engine_steps/calculate.h"
#include "engine_steps/steps.h"
#include "planning/assignment/pattern_counts.h"

namespace planning {

namespace {

// The state numbers the days 1..7 and the planning functions 0..6, so Saturday's count moves from
// place 6 to place 5.
std::array<Count, 7> offByDayOf(const CalcState& s) {
  std::array<Count, 7> off{};
  for (int d = 1; d <= 7; ++d) off[d - 1] = s.offByDay[d];
  return off;
}

}  // namespace

WeekPlanner::WeekPlanner(const EngineFacts& engine) : calculator_(engine), nearest_(engine) {}

// Reads the pointers in answer_, so it holds only after the best assignment, the weekend rule and
// the cover have been dealt with for this week. A weekend rule that cannot be met falls through to
// the plain best.
PatternCounts WeekPlanner::lineCounts() const {
  const int offDays = engine().offDaysPerRun;
  if (answer_.cover != nullptr) return cover_.exists ? cover_.best.patternCount : PatternCounts{};
  if (answer_.weekendBest != nullptr && weekendBest_.reached) return weekendBest_.best.patternCount;
  return answer_.best != nullptr ? best_.patternCount : exchangeCounts(state(), offDays);
}

void WeekPlanner::answerRules(const Week& week, const Questions& asked) {
  const CalcState& s = state();
  const int offDays = engine().offDaysPerRun;
  const WeekendRule& rule = asked.rules->weekendsOff;
  if (rule.given()) {
    // Rounded up: one weekend in 3 weeks over 14 runs needs (14 + 2) / 3 = 5 runs with the weekend
    // off.
    answer_.weekendsNeeded = weekendRunsNeeded(rule, s.runCount);
    answer_.exchangeMeetsWeekendRule = answer_.weekendsOff >= answer_.weekendsNeeded;
    if (asked.best) {
      weekendBest_ = weekendBest(offDays, offByDayOf(s), answer_.weekendsNeeded, best_);
      answer_.weekendBest = &weekendBest_;
    }
  }
  if (asked.tradeOff) {
    if (!asked.best) throw InternalError("the weekend trade-off needs the best assignment");
    // Starts from the weekends off that the plain best already has.
    tradeOff_ = weekendTradeOff(offDays, offByDayOf(s), answer_.bestWeekendsOff);
    answer_.tradeOff = &tradeOff_;
  }
  if (asked.cover) {
    cover_ = fullCover(offDays, week, rule);
    answer_.cover = &cover_;
  }
}

const WeekAnswer& WeekPlanner::answer(const Week& week, const Questions& asked) {
  const CalcState& s = calculator_.calculate(week);
  const int offDays = engine().offDaysPerRun;
  // Drops every pointer of the previous week, since lineCounts would otherwise take a stale one
  // for an answer of this week.
  answer_ = WeekAnswer{};
  answer_.engine = &engine();
  answer_.rules = asked.rules;
  answer_.state = &s;
  answer_.splitRuns = engine_steps::splitRuns(s, engine());
  // A week without runs keeps the default percentage.
  if (s.runCount > 0)
    answer_.splitPercent = engine_steps::percentOfRuns(answer_.splitRuns, s.runCount);
  answer_.weekendsOff = exchangeWeekendsOff(s, offDays);
  // Must come before answerRules, which hands best_ to weekendBest and starts the trade-off from
  // bestWeekendsOff.
  if (asked.best) {
    best_ = bestAssignment(offDays, offByDayOf(s));
    answer_.best = &best_;
    answer_.bestWeekendsOff = weekendsOffOf(offDays, best_.patternCount);
  }
  answerRules(week, asked);
  if (asked.explain) {
    if (!asked.best) throw InternalError("an explanation needs the best assignment");
    explanation_ = nearest_.explain(s, answer_.splitRuns, best_.splitRuns, asked.explainDistance);
    answer_.explain = &explanation_;
  }
  if (asked.lines) {
    rosterLines(offDays, lineCounts(), lines_);
    answer_.lines = &lines_;
  }
  if (asked.rotation) answerRotation(week, asked);
  // With a rotation asked, answerRotation has already ordered the cover's lines.
  if (asked.cover && !asked.rotation && asked.rules->weekendsOff.given())
    answerCoverOrder(week, asked);
  return answer_;
}

void WeekPlanner::answerRotation(const Week& week, const Questions& asked) {
  const int offDays = engine().offDaysPerRun;
  const std::size_t patterns = pattern_codes::all(offDays).size();
  const PatternCounts counts = lineCounts();
  // Only the leading places belong to this variant's patterns (35 with three days off); the rest
  // of the array is left out.
  lineCount_.assign(counts.begin(), counts.begin() + static_cast<long>(patterns));
  AgreementFindings& found = answer_.agreement;
  found.lines = asked.cover  ? RotationLines::Cover
                : asked.best ? RotationLines::Best
                             : RotationLines::Exchange;
  if (asked.cover && asked.rules->beyondWorkStretch()) {
    // The agreement's cover: its roster is the rotation when it exists.
    agreementCover_ = agreementCover(offDays, week, *asked.rules);
    // Set before the outcome is looked at, so a search that finds nothing is reported too; the
    // cover's own lines are then rotated below.
    found.cover = &agreementCover_;
    if (agreementCover_.outcome == RosterOutcome::Found) {
      const PatternCounts& c = agreementCover_.roster.counts;
      lineCount_.assign(c.begin(), c.begin() + static_cast<long>(patterns));
      rotation_ = rotateInOrder(offDays, lineCount_, *asked.rules, agreementCover_.roster.codes);
      found.lines = RotationLines::AgreementCover;
      answer_.rotation = &rotation_;
      return;
    }
  }
  rotation_ = rotate(offDays, lineCount_, *asked.rules);
  answer_.rotation = &rotation_;
  if (asked.cover || !asked.rules->beyondWorkStretch() ||
      rotation_.verdict == OrderVerdict::Feasible)
    return;
  // These lines go round in no order (or none was found): a roster of the
  // week's runs with other days off may.
  const BestAssignment* best = answer_.bestGiven();
  roster_ = rosterOfRuns(offDays, offByDayOf(state()), *asked.rules,
                         best != nullptr ? best->splitRuns : 0, asked.best);
  found.roster = &roster_;
  // Without the best asked, the roster is only reported and the rotation stays that of the
  // exchange's lines.
  if (asked.best && roster_.outcome == RosterOutcome::Found) {
    const PatternCounts& c = roster_.roster.counts;
    lineCount_.assign(c.begin(), c.begin() + static_cast<long>(patterns));
    rotation_ = rotateInOrder(offDays, lineCount_, *asked.rules, roster_.roster.codes);
    found.lines = RotationLines::Roster;
  }
}

void WeekPlanner::answerCoverOrder(const Week& week, const Questions& asked) {
  AgreementFindings& found = answer_.agreement;
  // Set before the test for a cover, so the question shows as asked even when no cover exists.
  found.coverOrderAsked = true;
  if (!cover_.exists) return;
  const int offDays = engine().offDaysPerRun;
  const std::size_t patterns = pattern_codes::all(offDays).size();
  lineCount_.assign(cover_.best.patternCount.begin(),
                    cover_.best.patternCount.begin() + static_cast<long>(patterns));
  // Only the verdict is kept; answer_.rotation stays unset because no rotation was asked.
  found.coverOrder = rotate(offDays, lineCount_, *asked.rules).verdict;
  if (found.coverOrder == OrderVerdict::Feasible) return;
  agreementCover_ = agreementCover(offDays, week, *asked.rules);
  found.cover = &agreementCover_;
}

const WeekAnswer& WeekPlanner::answerOrRefuse(const Week& week, const Questions& asked) {
  try {
    return answer(week, asked);
  } catch (const BadWeek& e) {
    // The text is copied into a member because the exception ends with this handler. The answer is
    // reset here since calculate can throw before answer does so, leaving last week's figures in
    // place. Other faults pass through.
    refused_ = e.what();
    answer_ = WeekAnswer{};
    answer_.engine = &engine();
    answer_.refused = refused_;
    return answer_;
  }
}

}  // namespace planning
