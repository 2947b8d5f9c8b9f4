#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string_view>

// The command line of the interactive programs: nothing, --help or --version.
// Answers --help and --version on `out` (status 0, or 1 with a message on
// `err` when `out` cannot take them) and a bad command line with one line on
// `err` (status 2); gives nothing when the program is to start.
std::optional<int> answerCommandLine(std::span<const char* const> args, std::string_view program,
                                     std::FILE* out, std::FILE* err);
