#pragma once

#include <string>
#include <string_view>

#include "batch/formats/operator_names.h"
#include "batch/run/options.h"

// What the options name outside the command line, made ready before the
// run: the operators' names of --operators, the folder of --output-dir; and
// the rule that the texts they and --title bring are held to.
namespace batch {

// Why a text from outside that is shown as a label is (a title, an
// operator's name) cannot be one: "the title holds a control character",
// with `noun` for the label; empty when it can. The rule is the label's
// own (week_line.h).
std::string labelFault(std::string_view noun, std::string_view text);

// The operators' names of a file: one name a line, in the order of the
// positions at the first week; a line that ends in a colon ("North depot:")
// names the depot whose names follow it, the names before any such line
// being those of every week without names of its own. Blanks and tabs
// around a name or a label are passed over, and so are blank lines, lines
// whose first character that is no blank is '#', a byte-order mark and
// CR LF line ends. A name or label that a label could not be, or a depot
// named twice, is a UsageError that gives the file's line.
OperatorNames readOperatorNames(std::string_view text, std::string_view file);

// Makes ready what the options name outside the command line: reads the
// names of --operators, makes the folder of --output-dir when it is missing
// (its parent must be there). A fault is a UsageError. Gives back what is
// to be said on standard error before the run, a line each: a --start that
// is no Monday, with the Monday used.
std::string prepareOptions(Options& options);

}  // namespace batch
