#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/fuzz_harness.h"

// Every input is a key script for the whole program; a broken rule aborts, so
// that the fuzzer keeps the input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::RunReport report = fuzz::runKeys({data, size});
  if (!report.violation.empty()) {
    std::fprintf(stderr, "key script broke a rule: %s\n", report.violation.c_str());
    std::abort();
  }
  return 0;
}
