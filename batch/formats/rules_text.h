#pragma once

#include <string>
#include <string_view>

#include "batch/formats/pattern_names.h"
#include "planning/rotation/rotation.h"
#include "planning/rules/labour_rules.h"
#include "planning/rules/rule_names.h"
#include "planning/week/week_answer.h"

struct CalcState;

// Words for the labour rules and the verdicts on them, the same in every
// format: the keys of the machine-readable formats (those of the rules
// themselves are rule_names.h) and the plain sentences of the report and
// the board.
namespace batch {

// "feasible", "noneExists" or "noneFound".
std::string_view verdictKey(planning::OrderVerdict verdict);

// Whether the rotation was asked more than the work-stretch limit: then its
// verdict takes sentences of its own.
bool rotationHasRuleVerdict(const planning::Rotation& rotation);

// The lines whose own days break a rule, in a sentence; empty when none do.
std::string faultyLinesSentence(const planning::Rotation& rotation, const PatternNames& names);

// The verdict of a rotation on its rules in a few plain sentences, one
// paragraph: whether this order meets them, proven or not, which rules stand
// in the way, how far the order falls short, and the lines whose own days
// break a rule. The findings say which lines they are ("these lines" for
// the exchange's, the best assignment's or the cover's by name); when the
// roster of the week's runs is proven impossible its sentences say the
// rules and what stands in the way, and these say only the order's verdict.
std::string rotationVerdictSentences(const planning::Rotation& rotation,
                                     const planning::LabourRules& rules,
                                     const planning::AgreementFindings& findings,
                                     const PatternNames& names);

// The weekend rule's verdict on a week in a few plain sentences: the
// weekend-off runs it asks, whether the exchange's lines have them and, with
// the best assignment, whether any assignment does and what it costs.
std::string weekendRuleSentences(const planning::WeekAnswer& answer);

// The trade-off in a sentence: the fewest split runs at each corner, from
// the best assignment's weekend-off runs up to the most the week allows.
std::string tradeOffSentence(const planning::WeekendTradeOff& tradeOff);

// Why a week has no full cover under the weekend rule.
std::string_view noCoverSentence();

// The roster of the week's runs in a few sentences, when it was asked (the
// rotation's lines go round in no order): the roster chosen with the
// rules and what it costs, whether another roster exists, or that none
// does, proven, with what stands in the way. Empty when not asked.
std::string rosterSentences(const planning::AgreementFindings& findings,
                            const planning::LabourRules& rules, Count runCount);

// The agreement's cover in a few sentences: how many runs it needs, what
// bounds them, the spare cover per day; or that none exists and what
// stands in the way.
std::string agreementCoverSentences(const planning::AgreementCover& cover,
                                    const planning::LabourRules& rules, const CalcState& state);

// Without the rotation: whether the cover's lines go round within the
// rules, and if not the agreement's cover. Empty when not asked.
std::string coverOrderSentences(const planning::AgreementFindings& findings,
                                const planning::LabourRules& rules, const CalcState& state);

}  // namespace batch
