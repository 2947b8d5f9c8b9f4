/*
 * Turns roster and cover results into JSON text, appended to a string whose enclosing object the
 * caller opens and closes. Each of the two public append functions writes a key and a nested
 * object that begins with the verdict. A found roster is followed by its figures and patterns,
 * other outcomes by the conflicts, so a reader must look at the verdict before expecting the rest.
 * The code here puts no comma between object members written through appendJsonKey and
 * appendJsonValue; that is left to those helpers.
 */
#include "batch/agreement_json.h"

#include "batch/json_fields.h"
#include "batch/number_text.h"
#include "batch/quoted_text.h"
#include "batch/rules_text.h"

namespace {

void appendWeek(std::string& out, const std::array<Count, 7>& days) {
  out += '[';
  for (std::size_t d = 0; d < 7; ++d) {
    if (d > 0) out += ',';
    appendNumber(out, days[d]);
  }
  out += ']';
}

// Names and counts are matched by position, so both must keep the same pattern order. Patterns
// without runs are left out: counts 0, 3, 0, 2 give two members, and all zeros give an empty
// object.
void appendPatterns(std::string& out, const PatternNames& names, const PatternCounts& counts) {
  out += '{';
  bool first = true;
  for (std::size_t i = 0; i < names.codes.size(); ++i) {
    if (counts[i] <= 0) continue;
    // The index cannot decide on the comma as in appendWeek, because the patterns before this one
    // may all have been skipped.
    if (!first) out += ',';
    first = false;
    appendJsonString(out, names.texts[i]);
    out += ':';
    appendNumber(out, counts[i]);
  }
  out += '}';
}

void appendBool(std::string& out, std::string_view key, bool value) {
  appendJsonKey(out, key);
  out += value ? "true" : "false";
}

// The lines of a roster found: split figures, weekend-off runs, patterns.
void appendRosterLines(std::string& out, const PatternNames& names, const Roster& r) {
  appendJsonValue(out, "splitRuns", r.splitRuns);
  appendJsonValue(out, "splitCount2", r.splitCount2);
  appendBool(out, "rankProven", r.rankProven);
  appendJsonKey(out, "patterns");
  appendPatterns(out, names, r.counts);
}

// What stands in the way: the verdict without each rule asked, and the
// least work-stretch limit at which a roster exists (null for none).
void appendConflicts(std::string& out, const AgreementConflicts& c) {
  appendJsonKey(out, "withoutRule");
  out += '{';
  for (std::size_t i = 0; i < c.withoutRule.size(); ++i) {
    if (i > 0) out += ',';
    appendJsonString(out, ruleKey(c.withoutRule[i].rule));
    out += ':';
    appendJsonString(out, rosterVerdictKey(c.withoutRule[i].outcome));
  }
  out += '}';
  appendJsonKey(out, "smallestMaxWorkDays");
  // The key is written in both cases; a limit of zero or less stands for no limit found.
  if (c.smallestMaxWorkDays > 0) {
    appendNumber(out, c.smallestMaxWorkDays);
  } else {
    out += "null";
  }
  appendBool(out, "smallestMaxWorkDaysProven", c.smallestMaxWorkDaysProven);
}

}  // namespace

std::string_view linesKey(RotationLines lines) {
  switch (lines) {
    case RotationLines::Exchange:
      return "exchange";
    case RotationLines::Best:
      return "best";
    case RotationLines::Roster:
      return "roster";
    case RotationLines::Cover:
      return "cover";
    case RotationLines::AgreementCover:
      return "agreementCover";
  }
  // Reached only by a value outside the enumerators. Without a default case, compilers can warn
  // when a new enumerator has no key.
  return {};
}

std::string_view coverBoundKey(CoverBound bound) {
  switch (bound) {
    case CoverBound::Work:
      return "work";
    case CoverBound::Weekends:
      return "weekends";
    case CoverBound::Blocks:
      return "blocks";
  }
  return {};
}

// Borrows the words of the order verdicts, so both kinds of answer read alike. Unsettled becomes
// NoneFound, not ProvenNone: the search ended without a proof.
std::string_view rosterVerdictKey(RosterOutcome outcome) {
  switch (outcome) {
    case RosterOutcome::Found:
      return verdictKey(OrderVerdict::Feasible);
    case RosterOutcome::None:
      return verdictKey(OrderVerdict::ProvenNone);
    case RosterOutcome::Unsettled:
      return verdictKey(OrderVerdict::NoneFound);
  }
  return {};
}

void appendRosterJson(std::string& out, const PatternNames& names, const AgreementRoster& roster, Count runCount,
                      bool ranked) {
  appendJsonKey(out, "roster");
  out += "{\"verdict\":";
  appendJsonString(out, rosterVerdictKey(roster.outcome));
  appendJsonValue(out, "runCount", runCount);
  if (roster.outcome == RosterOutcome::Found) {
    // An unranked roster that was found gets neither figures nor patterns, just the verdict and
    // runCount.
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
                              const AgreementCover& c) {
  appendJsonKey(out, key);
  out += "{\"verdict\":";
  appendJsonString(out, rosterVerdictKey(c.outcome));
  if (c.outcome == RosterOutcome::Found) {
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
    // When no count at all can work, the search has no meaningful upper end, so null takes the
    // place of the number.
    if (c.noneAtAnyCount) {
      out += "null";
    } else {
      appendNumber(out, c.searchedUpTo);
    }
    appendConflicts(out, c.conflicts);
  }
  out += '}';
}
