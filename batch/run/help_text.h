#pragma once

#include <string>

// What rotaplan says of its command line: the synopsis and --help.
namespace batch {

// The forms of the command line, as --help shows them.
std::string usageSynopsis();

// The text printed for --help: three examples and where the manual is, the
// synopsis, then what each option does.
std::string helpText();

}  // namespace batch
