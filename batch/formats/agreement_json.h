#pragma once

#include <string>

#include "batch/formats/pattern_names.h"
#include "planning/week/week_answer.h"

// The rosters of the labour agreement in json, the same in the week's
// record and in the rotation's: the roster of the week's runs and the
// agreement's cover, each with its verdict ("feasible", "noneExists",
// "noneFound") and, when there is none, what stands in the way.

// "exchange", "best", "roster", "cover" or "agreementCover".
namespace batch {

std::string_view linesKey(planning::RotationLines lines);
// "work", "weekends" or "blocks".
std::string_view coverBoundKey(planning::CoverBound bound);
// The verdict key of a roster's outcome.
std::string_view rosterVerdictKey(planning::RosterOutcome outcome);

// `,"roster":{...}`: the verdict, the runs, and with a ranked roster its
// split figures and patterns; when none, the rules in the way.
void appendRosterJson(std::string& out, const PatternNames& names,
                      const planning::AgreementRoster& roster, Count runCount, bool ranked);
// `,"key":{...}`: the verdict, and the cover's runs, days off, spare cover,
// what bounds its runs, split figures and patterns; when none, how far the
// runs were searched and the rules in the way.
void appendAgreementCoverJson(std::string& out, std::string_view key, const PatternNames& names,
                              const planning::AgreementCover& cover);

}  // namespace batch
