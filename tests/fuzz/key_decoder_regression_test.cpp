#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/key_decoder_check.h"

namespace {

std::vector<std::uint8_t> bytesOf(std::string_view text) {
  return {text.begin(), text.end()};
}

// The kept inputs of the key decoder's fuzzer keep every rule.
TEST(KeyDecoderFuzzInputs, KeptInputsKeepEveryRule) {
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(ROTAPLAN_DECODER_CORPUS)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    EXPECT_EQ(fuzz::keyDecoderViolation(bytes), "") << entry.path().filename();
    ++inputs;
  }
  EXPECT_GT(inputs, 0);
}

// Inputs at the edges of the decoder's bounds: sequences and strings far
// longer than it keeps, cut at every point by a time-out.
TEST(KeyDecoderFuzzInputs, LongAndCutSequencesKeepEveryRule) {
  const std::string longCsi = "\x1b[" + std::string(5000, '1');
  const std::string longOsc = "\x1b]" + std::string(5000, 'x');
  for (const std::string& body : {longCsi + "A", longOsc + "\x07", longOsc + "\x1b\\", longCsi}) {
    for (char flags : {'\x00', '\x01', '\x03'}) {
      std::string input(1, flags);
      input += body;
      EXPECT_EQ(fuzz::keyDecoderViolation(bytesOf(input)), "");
    }
  }
  const std::string sequence = "\x1b[1;5D\x1b\xe2\x95\x94\x1bP1$r\x1b\\";
  for (std::size_t cut = 0; cut <= sequence.size(); ++cut) {
    std::string input(1, '\x05');
    input.append(sequence, 0, cut).append(1, '\xff').append(sequence, cut);
    EXPECT_EQ(fuzz::keyDecoderViolation(bytesOf(input)), "") << "cut at " << cut;
  }
}

}  // namespace
