#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/options_check.h"

// Every input is a command line of rotaplan, its arguments apart at line feeds; a
// broken rule aborts, so that the fuzzer keeps the input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string violation = fuzz::optionsViolation({data, size});
  if (!violation.empty()) {
    std::fprintf(stderr, "a command line broke a rule: %s\n", violation.c_str());
    std::abort();
  }
  return 0;
}
