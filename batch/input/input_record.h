#pragma once

#include <string>
#include <string_view>

// One record of an input, as every reader of an input gives it: a row to
// read as a week, or what is wrong with the input there, or a warning.
namespace batch {

struct InputRecord {
  // The row it is, from 1, as a spreadsheet numbers it: a quoted line end
  // inside it does not count; 0 for a fault of the whole input.
  long line = 0;
  std::string_view text;  // the row, its lines apart at '\n'; valid until the next call
  std::string fault;      // when not empty, no row: what is wrong with the input here
  std::string warning;    // when not empty, no row: a row passed over, and why
};

}  // namespace batch
