#pragma once

#include <string>
#include <string_view>

#include "batch/pattern_names.h"
#include "planning/labour_rules.h"
#include "planning/rotation.h"

// Words for the labour rules and the verdicts on them, the same in every
// format: the keys of the machine-readable formats and the plain sentences
// of the report and the board.

// "feasible", "noneExists" or "noneFound".
std::string_view verdictKey(OrderVerdict verdict);
// "minWorkDays", "maxWorkDays", "minDaysOff", "maxDaysOff" or "weekendsOff".
std::string_view ruleKey(RotationRule rule);
// "innerWorkTooLong" and the like.
std::string_view faultKey(LineFault fault);

// A weekend rule as given: "1/4".
std::string weekendRuleText(const WeekendRule& rule);

// Whether the rotation was asked more than the work-stretch limit: then its
// verdict takes sentences of its own.
bool rotationHasRuleVerdict(const Rotation& rotation);

// The lines whose own days break a rule, in a sentence; empty when none do.
std::string faultyLinesSentence(const Rotation& rotation, const PatternNames& names);

// The verdict of a rotation on its rules in a few plain sentences, one
// paragraph: whether this order meets them, proven or not, which rules stand
// in the way, how far the order falls short, and the lines whose own days
// break a rule.
std::string rotationVerdictSentences(const Rotation& rotation, const PatternNames& names);
