/*
 * Turns planner results about rosters under labour rules into fragments of a JSON object, appended
 * to a string the caller owns. Two public writers, one for the roster of given runs and one for
 * the agreement's cover, open a keyed object, put the verdict first and then branch on the
 * outcome: figures when a roster was found, conflicts when not. Both share the private helpers for
 * these two bodies, so the fields are spelled alike in either object.
 */
#include "batch/formats/agreement_json.h"

#include "batch/formats/json_fields.h"
#include "batch/formats/rules_text.h"
#include "batch/text/number_text.h"
#include "batch/text/quoted_text.h"

namespace batch {

namespace {

// Index 0 comes first and zeros are kept, so a reader can rely on seven elements.
void appendWeek(std::string& out, const std::array<Count, 7>& days) {
  out += '[';
  for (std::size_t d = 0; d < 7; ++d) {
    if (d > 0) out += ',';
    appendNumber(out, days[d]);
  }
  out += ']';
}

void appendPatterns(std::string& out, const PatternNames& names,
                    const planning::PatternCounts& counts) {
  out += '{';
  bool first = true;
  for (std::size_t i = 0; i < names.codes.size(); ++i) {
    // counts runs parallel to names.texts and is read by position, not by the pattern's code.
    // Patterns without runs are left out, which is why the comma hangs on first and not on i:
    // counts 0, 3, 0, 2 give two members with one comma between them, and all zeros give {}.
    if (counts[i] <= 0) continue;
    if (!first) out += ',';
    first = false;
    appendJsonString(out, names.texts[i]);
    out += ':';
    appendNumber(out, counts[i]);
  }
  out += '}';
}

// appendJsonKey supplies the comma and the colon; the word goes unquoted to stay a JSON boolean.
void appendBool(std::string& out, std::string_view key, bool value) {
  appendJsonKey(out, key);
  out += value ? "true" : "false";
}

// The lines of a roster found: split figures, weekend-off runs, patterns.
void appendRosterLines(std::string& out, const PatternNames& names, const planning::Roster& r) {
  appendJsonValue(out, "splitRuns", r.splitRuns);
  appendJsonValue(out, "splitCount2", r.splitCount2);
  appendBool(out, "rankProven", r.rankProven);
  appendJsonKey(out, "patterns");
  appendPatterns(out, names, r.counts);
}

// What stands in the way: the verdict without each rule asked, and the
// least work-stretch limit at which a roster exists (null for none).
void appendConflicts(std::string& out, const planning::AgreementConflicts& c) {
  appendJsonKey(out, "withoutRule");
  out += '{';
  // No rule is skipped here, so the index alone can decide the comma.
  for (std::size_t i = 0; i < c.withoutRule.size(); ++i) {
    if (i > 0) out += ',';
    appendJsonString(out, planning::ruleKey(c.withoutRule[i].rule));
    out += ':';
    appendJsonString(out, rosterVerdictKey(c.withoutRule[i].outcome));
  }
  out += '}';
  appendJsonKey(out, "smallestMaxWorkDays");
  if (c.smallestMaxWorkDays > 0) {
    appendNumber(out, c.smallestMaxWorkDays);
  } else {
    out += "null";
  }
  appendBool(out, "smallestMaxWorkDaysProven", c.smallestMaxWorkDaysProven);
}

}  // namespace

std::string_view linesKey(planning::RotationLines lines) {
  switch (lines) {
    case planning::RotationLines::Exchange:
      return "exchange";
    case planning::RotationLines::Best:
      return "best";
    case planning::RotationLines::Roster:
      return "roster";
    case planning::RotationLines::Cover:
      return "cover";
    case planning::RotationLines::AgreementCover:
      return "agreementCover";
  }
  // Reached only by a value outside the enumerators above; with no default label, a compiler can
  // warn when a new one is forgotten here.
  return {};
}

std::string_view coverBoundKey(planning::CoverBound bound) {
  switch (bound) {
    case planning::CoverBound::Work:
      return "work";
    case planning::CoverBound::Weekends:
      return "weekends";
    case planning::CoverBound::Blocks:
      return "blocks";
  }
  return {};
}

// Borrows the keys of OrderVerdict instead of spelling the words again, so both kinds of verdict
// read the same. None and Unsettled must stay apart: a proof that there is no roster says more
// than a search that found none.
std::string_view rosterVerdictKey(planning::RosterOutcome outcome) {
  switch (outcome) {
    case planning::RosterOutcome::Found:
      return verdictKey(planning::OrderVerdict::Feasible);
    case planning::RosterOutcome::None:
      return verdictKey(planning::OrderVerdict::ProvenNone);
    case planning::RosterOutcome::Unsettled:
      return verdictKey(planning::OrderVerdict::NoneFound);
  }
  return {};
}

void appendRosterJson(std::string& out, const PatternNames& names,
                      const planning::AgreementRoster& roster, Count runCount, bool ranked) {
  appendJsonKey(out, "roster");
  // The first member is written by hand because appendJsonKey would put a comma right after the
  // brace.
  out += "{\"verdict\":";
  appendJsonString(out, rosterVerdictKey(roster.outcome));
  appendJsonValue(out, "runCount", runCount);
  if (roster.outcome == planning::RosterOutcome::Found) {
    // A roster found but not ranked ends after verdict and runCount. Without a roster, ranked
    // plays no part and the conflicts are written.
    if (ranked) {
      appendRosterLines(out, names, roster.roster);
      appendJsonValue(out, "extraSplitRuns", roster.extraSplitRuns);
    }
  } else {
    appendConflicts(out, roster.conflicts);
  }
  out += '}';
}

void appendAgreementCoverJson(std::string& out, std::string_view key, const PatternNames& names,
                              const planning::AgreementCover& c) {
  appendJsonKey(out, key);
  out += "{\"verdict\":";
  appendJsonString(out, rosterVerdictKey(c.outcome));
  if (c.outcome == planning::RosterOutcome::Found) {
    appendJsonValue(out, "runCount", c.runCount);
    appendJsonKey(out, "boundBy");
    appendJsonString(out, coverBoundKey(c.boundBy));
    appendJsonKey(out, "offByDay");
    appendWeek(out, c.offByDay);
    appendJsonKey(out, "spareByDay");
    appendWeek(out, c.spare);
    appendJsonValue(out, "weekendsOff", c.weekendsOff);
    appendRosterLines(out, names, c.roster);
  } else {
    appendJsonKey(out, "searchedUpTo");
    // null says that no number of runs helps, so there is no search limit to report.
    if (c.noneAtAnyCount) {
      out += "null";
    } else {
      appendNumber(out, c.searchedUpTo);
    }
    appendConflicts(out, c.conflicts);
  }
  out += '}';
}

}  // namespace batch
