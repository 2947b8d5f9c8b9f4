#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/workbook_check.h"

// Every input is a workbook given to rotaplan, after a byte that chooses the sheet; a
// broken rule aborts, so that the fuzzer keeps the input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string violation = fuzz::workbookViolation({data, size});
  if (!violation.empty()) {
    std::fprintf(stderr, "a workbook broke a rule: %s\n", violation.c_str());
    std::abort();
  }
  return 0;
}
