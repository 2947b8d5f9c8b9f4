#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/rotation_check.h"

// Every input is a set of labour rules and a small week (rotation_check.h);
// a broken rule aborts, so that the fuzzer keeps the input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string violation = fuzz::rotationViolation({data, size});
  if (!violation.empty()) {
    std::fprintf(stderr, "a rotation broke a rule: %s\n", violation.c_str());
    std::abort();
  }
  return 0;
}
