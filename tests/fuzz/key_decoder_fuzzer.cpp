#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/key_decoder_check.h"

// Every input is bytes from a terminal for the key decoder alone; a broken
// rule aborts, so that the fuzzer keeps the input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string violation = fuzz::keyDecoderViolation({data, size});
  if (!violation.empty()) {
    std::fprintf(stderr, "terminal bytes broke a rule of the key decoder: %s\n", violation.c_str());
    std::abort();
  }
  return 0;
}
