#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/sheet_check.h"

// Every input is an input file of rotaplan, after a byte that chooses the separator; a
// broken rule aborts, so that the fuzzer keeps the input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string violation = fuzz::sheetViolation({data, size});
  if (!violation.empty()) {
    std::fprintf(stderr, "an input file broke a rule: %s\n", violation.c_str());
    std::abort();
  }
  return 0;
}
