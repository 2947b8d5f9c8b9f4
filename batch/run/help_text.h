#pragma once

#include <string>

// What rotaplan says of its command line: the synopsis and --help.
namespace batch {

// The forms of the command line, shown by --help and after a usage error.
std::string usageSynopsis();

// The text printed for --help: the synopsis, then what each option does.
std::string helpText();

}  // namespace batch
